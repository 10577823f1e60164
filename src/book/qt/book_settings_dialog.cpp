/*
 * Shows the five title block fields as a form and returns them as a new BookProject. The project
 * passed in is only read to fill the boxes; project() reads them back, so the caller decides
 * whether to save the result.
 */
#include "book_settings_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace book {

namespace {

QLineEdit* addBox(QFormLayout* form, const QString& caption, const QString& name, const std::string& text)
{
    auto* box = new QLineEdit(QString::fromStdString(text));
    box->setObjectName(name);
    box->setMinimumWidth(280);
    // The row also places the box in the layout, through which the dialog becomes its parent and
    // deletes it.
    form->addRow(caption, box);
    return box;
}

std::string textOf(const QLineEdit* box)
{
    // Trimming turns a date of blanks into an empty one, which saveBookProject() stores as none
    // typed and loadBookProject() replaces with today's.
    return box->text().trimmed().toStdString();
}

}  // namespace

BookSettingsDialog::BookSettingsDialog(const BookProject& project, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BookSettings"));
    setWindowTitle(QStringLiteral("计算书设置"));
    auto* form = new QFormLayout;
    projectBox = addBox(form, QStringLiteral("工程名称："), QStringLiteral("project"), project.project);
    systemBox = addBox(form, QStringLiteral("子项/系统："), QStringLiteral("system"), project.system);
    designerBox = addBox(form, QStringLiteral("设计："), QStringLiteral("designer"), project.designer);
    checkerBox = addBox(form, QStringLiteral("校对："), QStringLiteral("checker"), project.checker);
    dateBox = addBox(form, QStringLiteral("日期："), QStringLiteral("date"), project.date);
    dateBox->setPlaceholderText(QStringLiteral("空白：计算书用当天的日期"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

BookProject BookSettingsDialog::project() const
{
    // Filled by position, in the order loadBookProject() uses; all five are strings, so a swap
    // would still compile.
    return {textOf(projectBox), textOf(systemBox), textOf(designerBox), textOf(checkerBox), textOf(dateBox)};
}

}  // namespace book
