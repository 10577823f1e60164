#pragma once

#include "window_services.h"

class QWidget;

// The window services with real Qt boxes and file dialogs, owned by the
// main window.
class QtWindowServices : public WindowServices {
public:
    explicit QtWindowServices(QWidget* owner) : owner_(owner) {}

    void information(const QString& text) override;
    bool confirm(const QString& question) override;
    void error(const QString& text) override;
    std::optional<QString> openFile(const FileDialog& dialog) override;
    std::optional<QString> saveFile(const FileDialog& dialog, const CanClose& canClose) override;

private:
    QWidget* owner_;
};
