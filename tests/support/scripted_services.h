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
        enum Kind { Information, Confirmation, Error, Choice, Question } kind;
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

    // Each scripted choice is the index of the button pressed; with none
    // scripted, the first button.
    int choose(const QString& question, const QStringList& buttons) override
    {
        boxes.push_back({Box::Choice, question});
        choiceButtons.push_back(buttons);
        if (chooseAnswers.empty()) return 0;
        const int answer = chooseAnswers.front();
        chooseAnswers.pop_front();
        return answer;
    }
    // Each scripted text is what the user types; with none scripted, the
    // text offered is taken; an empty answer cancels.
    std::optional<QString> askText(const QString&, const QString& label, const QString& text) override
    {
        boxes.push_back({Box::Question, label});
        if (textAnswers.empty()) return text;
        const QString answer = textAnswers.front();
        textAnswers.pop_front();
        if (answer.isEmpty()) return std::nullopt;
        return answer;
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
    std::deque<int> chooseAnswers;
    std::deque<QString> textAnswers;
    std::deque<QStringList> choiceButtons;
    std::deque<QString> openAnswers;
    std::deque<QStringList> saveAnswers;
    std::deque<FileDialog> openDialogs;
    std::deque<FileDialog> saveDialogs;
};
