#pragma once

#include "ui/window_services.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>

// Window services for tests: every box is recorded instead of shown, and
// every dialog takes its answer from a script, so no test blocks on a modal
// window.
class ScriptedServices : public WindowServices {
public:
    struct Box {
        enum Kind { Information, Confirmation, Error } kind;
        QString text;
    };

    void information(const QString& text) override { boxes.push_back({Box::Information, text}); }
    bool confirm(const QString& question) override
    {
        boxes.push_back({Box::Confirmation, question});
        if (confirmAnswers.empty()) return true;
        const bool answer = confirmAnswers.front();
        confirmAnswers.pop_front();
        return answer;
    }
    void error(const QString& text) override { boxes.push_back({Box::Error, text}); }

    std::optional<QString> openFile(const FileDialog& dialog) override
    {
        openDialogs.push_back(dialog);
        if (openAnswers.empty()) return std::nullopt;
        const QString answer = openAnswers.front();
        openAnswers.pop_front();
        if (answer.isEmpty()) return std::nullopt;  // an empty answer cancels
        return answer;
    }

    // Each scripted save answer is a sequence of names the user confirms in
    // turn; the dialog closes on the first one the can-close callback
    // accepts, and counts as cancelled when every one is refused.
    std::optional<QString> saveFile(const FileDialog& dialog, const CanClose& canClose) override
    {
        saveDialogs.push_back(dialog);
        if (saveAnswers.empty()) return std::nullopt;
        const QStringList names = saveAnswers.front();
        saveAnswers.pop_front();
        for (const QString& name : names) {
            if (canClose(name)) return name;
        }
        return std::nullopt;
    }

    QStringList texts(Box::Kind kind) const
    {
        QStringList result;
        for (const Box& box : boxes) {
            if (box.kind == kind) result << box.text;
        }
        return result;
    }
    QStringList informationTexts() const { return texts(Box::Information); }
    QStringList errorTexts() const { return texts(Box::Error); }
    QStringList confirmationTexts() const { return texts(Box::Confirmation); }
    void clear() { boxes.clear(); }

    std::deque<Box> boxes;
    std::deque<bool> confirmAnswers;
    std::deque<QString> openAnswers;
    std::deque<QStringList> saveAnswers;
    std::deque<FileDialog> openDialogs;
    std::deque<FileDialog> saveDialogs;
};
