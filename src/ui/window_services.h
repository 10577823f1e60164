#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

// The modal services of the main window, given to every page: the boxes and
// the file dialogs. The window's Qt implementation shows real dialogs; tests
// give pages a scripted one that records every box and answers every dialog.
class WindowServices {
public:
    struct FileDialog {
        QString title;
        QString filter;  // display text with its pattern, "数据文件(*.txt)"
        // Where the dialog opens; empty: the folder it last chose from.
        QString folder = {};
    };
    // Called with the name the user confirmed in a save dialog; false keeps
    // the dialog open.
    using CanClose = std::function<bool(const QString& chosenName)>;

    virtual ~WindowServices() = default;

    // Modal box titled with the application title, without icon, one OK
    // button; a carriage return in the text starts a new line.
    virtual void information(const QString& text) = 0;
    // Modal box titled "Confirm" with a question mark and Yes and No; true for Yes.
    virtual bool confirm(const QString& question) = 0;
    // Modal error box titled with the application title, with the error icon.
    virtual void error(const QString& text) = 0;
    // The chosen file's full path, or nothing when the user cancels.
    virtual std::optional<QString> openFile(const FileDialog& dialog) = 0;
    virtual std::optional<QString> saveFile(const FileDialog& dialog, const CanClose& canClose) = 0;
    // Modal question titled with the application title, with a button for
    // each caption ("保存", "不保存", "取消"); the index of the button
    // pressed, or -1 when the box is closed without one.
    virtual int choose(const QString& question, const QStringList& buttons) = 0;
    // A line of text asked for in a modal box (a calculation's name),
    // starting from `text`; nothing when cancelled.
    virtual std::optional<QString> askText(const QString& title, const QString& label, const QString& text) = 0;

    // The same services for another window of the program (the network
    // workspace): its boxes and dialogs belong to that window and sit over
    // it, so the main window does not come to the front. Services that show
    // nothing (a test's scripted answers) give themselves.
    virtual std::unique_ptr<WindowServices> forWindow(QWidget* window);
};

// Passes every call on to other services: what forWindow gives by default.
class ForwardedServices : public WindowServices {
public:
    explicit ForwardedServices(WindowServices& target) : target_(target) {}
    void information(const QString& text) override { target_.information(text); }
    bool confirm(const QString& question) override { return target_.confirm(question); }
    void error(const QString& text) override { target_.error(text); }
    std::optional<QString> openFile(const FileDialog& dialog) override { return target_.openFile(dialog); }
    std::optional<QString> saveFile(const FileDialog& dialog, const CanClose& canClose) override
    {
        return target_.saveFile(dialog, canClose);
    }
    int choose(const QString& question, const QStringList& buttons) override
    {
        return target_.choose(question, buttons);
    }
    std::optional<QString> askText(const QString& title, const QString& label, const QString& text) override
    {
        return target_.askText(title, label, text);
    }

private:
    WindowServices& target_;
};

inline std::unique_ptr<WindowServices> WindowServices::forWindow(QWidget*)
{
    return std::make_unique<ForwardedServices>(*this);
}

inline const QString ApplicationTitle = QStringLiteral("水管计算程序");
