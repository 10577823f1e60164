#include "qt_window_services.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QPushButton>
#include <QMessageBox>
#include <QSpacerItem>

#include <algorithm>
#include <vector>

namespace {

// A carriage return starts a new line in the boxes' texts.
QString boxText(QString text)
{
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// Room beside a box's title for the window icon and the title-bar buttons
// that a window manager draws there.
constexpr int TitleBarButtonsWidth = 150;

// A box as narrow as a short text ("错了吧") leaves the window manager no
// room to show its title. A spacer across the box's layout keeps the box at
// least as wide as its title bar needs; the box still grows with its text.
void widenForTitle(QMessageBox& box)
{
    auto* layout = qobject_cast<QGridLayout*>(box.layout());
    if (!layout) return;
    const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
    const int width = title.horizontalAdvance(box.windowTitle()) + TitleBarButtonsWidth;
    layout->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), layout->rowCount(), 0, 1,
                    layout->columnCount());
}

int showBox(QMessageBox::Icon icon, const QString& title, const QString& text, QMessageBox::StandardButtons buttons,
            QWidget* owner)
{
    QMessageBox box(icon, title, boxText(text), buttons, owner);
    widenForTitle(box);
    return box.exec();
}

// A save dialog that asks its can-close callback before it accepts a name.
class CheckedSaveDialog : public QFileDialog {
public:
    CheckedSaveDialog(QWidget* owner, const WindowServices::FileDialog& dialog, const QString& folder,
                      WindowServices::CanClose canClose)
        : QFileDialog(owner, dialog.title, folder, dialog.filter), canClose_(std::move(canClose))
    {
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        // The can-close callback asks its own replace question.
        setOption(QFileDialog::DontConfirmOverwrite, true);
        setOption(QFileDialog::DontUseNativeDialog, true);
    }

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (chosen.isEmpty() || !canClose_(chosen.first())) return;
        QFileDialog::accept();
    }

private:
    WindowServices::CanClose canClose_;
};

}  // namespace

// A dialog given its folder opens there; the others where they last chose.
QString QtWindowServices::startFolder(const FileDialog& dialog) const
{
    return dialog.folder.isEmpty() ? folders_.startFolder(dialog.title) : dialog.folder;
}

void QtWindowServices::remember(const FileDialog& dialog, const QString& chosen)
{
    if (dialog.folder.isEmpty()) folders_.remember(dialog.title, chosen);
}

void QtWindowServices::information(const QString& text)
{
    showBox(QMessageBox::NoIcon, ApplicationTitle, text, QMessageBox::Ok, owner_);
}

bool QtWindowServices::confirm(const QString& question)
{
    return showBox(QMessageBox::Question, QStringLiteral("Confirm"), question, QMessageBox::Yes | QMessageBox::No,
                   owner_) == QMessageBox::Yes;
}

void QtWindowServices::error(const QString& text)
{
    showBox(QMessageBox::Critical, ApplicationTitle, text, QMessageBox::Ok, owner_);
}

std::optional<QString> QtWindowServices::openFile(const FileDialog& dialog)
{
    const QString path = QFileDialog::getOpenFileName(owner_, dialog.title, startFolder(dialog), dialog.filter);
    if (path.isEmpty()) return std::nullopt;
    remember(dialog, path);
    return path;
}

std::optional<QString> QtWindowServices::saveFile(const FileDialog& dialog, const CanClose& canClose)
{
    CheckedSaveDialog box(owner_, dialog, startFolder(dialog), canClose);
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return std::nullopt;
    const QString path = box.selectedFiles().first();
    remember(dialog, path);
    return path;
}

int QtWindowServices::choose(const QString& question, const QStringList& buttons)
{
    QMessageBox box(QMessageBox::Question, ApplicationTitle, boxText(question), QMessageBox::NoButton, owner_);
    std::vector<QAbstractButton*> added;
    for (int index = 0; index < buttons.size(); ++index) {
        // The last button is the one that Escape and the title bar's close press.
        const auto role = index + 1 == buttons.size() && buttons.size() > 2 ? QMessageBox::RejectRole
                          : index == 0                                     ? QMessageBox::AcceptRole
                                                                           : QMessageBox::DestructiveRole;
        added.push_back(box.addButton(buttons[index], role));
    }
    if (!added.empty()) box.setDefaultButton(static_cast<QPushButton*>(added.front()));
    widenForTitle(box);
    box.exec();
    const auto pressed = std::find(added.begin(), added.end(), box.clickedButton());
    return pressed == added.end() ? -1 : static_cast<int>(pressed - added.begin());
}

std::optional<QString> QtWindowServices::askText(const QString& title, const QString& label, const QString& text)
{
    bool accepted = false;
    const QString answer = QInputDialog::getText(owner_, title, label, QLineEdit::Normal, text, &accepted);
    if (!accepted) return std::nullopt;
    return answer;
}

std::unique_ptr<WindowServices> QtWindowServices::forWindow(QWidget* window)
{
    return std::make_unique<QtWindowServices>(window);
}
