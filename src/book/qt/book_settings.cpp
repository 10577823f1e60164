#include "book_settings.h"

#include "book/core/book_builder.h"

#include <QDate>
#include <QSettings>
#include <QString>

namespace book {

namespace {

// A field of the title block is a line of a form: what a settings file
// holds beyond this is not a name anybody typed, and is cut.
constexpr qsizetype FieldLengthLimit = 200;

std::string setting(const QSettings& settings, const char* key)
{
    return settings.value(QLatin1String(key)).toString().left(FieldLengthLimit).toStdString();
}

}  // namespace

BookProject loadBookProject()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("book"));
    BookProject project{setting(settings, "project"), setting(settings, "system"), setting(settings, "designer"),
                        setting(settings, "checker"), setting(settings, "date")};
    if (project.date.empty()) project.date = todayText();
    return project;
}

void saveBookProject(const BookProject& project)
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("book"));
    settings.setValue(QStringLiteral("project"), QString::fromStdString(project.project));
    settings.setValue(QStringLiteral("system"), QString::fromStdString(project.system));
    settings.setValue(QStringLiteral("designer"), QString::fromStdString(project.designer));
    settings.setValue(QStringLiteral("checker"), QString::fromStdString(project.checker));
    // The dialog shows today's date where none was typed; kept as it stands,
    // it would freeze the book at the day the dialog was first confirmed.
    // A date that is today's is not kept, so the book follows the calendar;
    // another date was typed for this book and is kept.
    const QString date = QString::fromStdString(project.date);
    settings.setValue(QStringLiteral("date"), project.date == todayText() ? QString() : date);
}

}  // namespace book
