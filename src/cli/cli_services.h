#pragma once

#include "ui/window_services.h"

#include <QString>

// The window services of the command line: a box is kept to be printed on
// standard error, the save dialog "chooses" the report file named on the
// command line and an existing file is replaced without a question, as
// command-line tools do.
class CliServices : public WindowServices {
public:
    void information(const QString& text) override
    {
        if (message.isEmpty()) message = text;
    }
    bool confirm(const QString&) override { return true; }
    void error(const QString& text) override
    {
        if (errorText.isEmpty()) errorText = text;
    }
    std::optional<QString> openFile(const FileDialog&) override
    {
        if (openPath.isEmpty()) return std::nullopt;
        return openPath;
    }
    std::optional<QString> saveFile(const FileDialog&, const CanClose& canClose) override
    {
        if (savePath.isEmpty() || !canClose(savePath)) return std::nullopt;
        return savePath;
    }

    QString message;    // the page's own message (an information box)
    QString errorText;  // the general error report
    QString openPath;
    QString savePath;
};
