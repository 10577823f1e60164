#include "book_settings.h"

#include <QDate>
#include <QSettings>
#include <QString>

namespace book {

namespace {

std::string setting(const QSettings& settings, const char* key)
{
    return settings.value(QLatin1String(key)).toString().toStdString();
}

}  // namespace

BookProject loadBookProject()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("book"));
    BookProject project{setting(settings, "project"), setting(settings, "system"), setting(settings, "designer"),
                        setting(settings, "checker"), setting(settings, "date")};
    if (project.date.empty()) project.date = QDate::currentDate().toString(Qt::ISODate).toStdString();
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
    settings.setValue(QStringLiteral("date"), QString::fromStdString(project.date));
}

}  // namespace book
