#pragma once

#include "dialog_folders.h"
#include "window_services.h"

class QWidget;

// The window services with real Qt boxes and file dialogs, owned by the
// main window. The file dialogs open in the folder they chose from last.
class QtWindowServices : public WindowServices {
public:
    explicit QtWindowServices(QWidget* owner) : owner_(owner) {}

    void information(const QString& text) override;
    bool confirm(const QString& question) override;
    void error(const QString& text) override;
    std::optional<QString> openFile(const FileDialog& dialog) override;
    std::optional<QString> saveFile(const FileDialog& dialog, const CanClose& canClose) override;
    int choose(const QString& question, const QStringList& buttons) override;
    std::optional<QString> askText(const QString& title, const QString& label, const QString& text) override;
    std::unique_ptr<WindowServices> forWindow(QWidget* window) override;

private:
    QString startFolder(const FileDialog& dialog) const;
    void remember(const FileDialog& dialog, const QString& chosen);

    QWidget* owner_;
    DialogFolders folders_;
};
