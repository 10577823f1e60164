#include "qt_window_services.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

// A carriage return starts a new line in the boxes' texts.
QString boxText(QString text)
{
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// A save dialog that asks its can-close callback before it accepts a name.
class CheckedSaveDialog : public QFileDialog {
public:
    CheckedSaveDialog(QWidget* owner, const WindowServices::FileDialog& dialog, WindowServices::CanClose canClose)
        : QFileDialog(owner, dialog.title, QString(), dialog.filter), canClose_(std::move(canClose))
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

void QtWindowServices::information(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, ApplicationTitle, boxText(text), QMessageBox::Ok, owner_);
    box.exec();
}

bool QtWindowServices::confirm(const QString& question)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), boxText(question),
                    QMessageBox::Yes | QMessageBox::No, owner_);
    return box.exec() == QMessageBox::Yes;
}

void QtWindowServices::error(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, ApplicationTitle, boxText(text), QMessageBox::Ok, owner_);
    box.exec();
}

std::optional<QString> QtWindowServices::openFile(const FileDialog& dialog)
{
    const QString path = QFileDialog::getOpenFileName(owner_, dialog.title, QString(), dialog.filter);
    if (path.isEmpty()) return std::nullopt;
    return path;
}

std::optional<QString> QtWindowServices::saveFile(const FileDialog& dialog, const CanClose& canClose)
{
    CheckedSaveDialog box(owner_, dialog, canClose);
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return std::nullopt;
    return box.selectedFiles().first();
}
