#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TForm1;
class CliServices;

namespace cli {

// Exit statuses of hydrocalc.
enum ExitStatus { Success = 0, PageMessage = 1, GeneralError = 2, UsageError = 64 };

// One option of a sub-command and the control it sets. Text options are put
// into their box exactly as given; selectors take an item index or an item
// text; switches take yes or no; a choice of radio buttons takes the
// button's name or caption.
struct Option {
    enum Kind { Text, Selector, Switch, RadioChoice };
    Kind kind;
    QString name;         // without the leading dashes
    QString control;      // object name of the control it sets
    QString description;
    QStringList choices;  // radio buttons: their object names
};

// What a sub-command printed: the lines of text, or the JSON object.
struct Result {
    QStringList lines;
    QJsonObject json;
};

struct Command {
    QString name;
    QString summary;
    std::vector<Option> options;
    // The page calculation, run on the prepared window.
    std::function<void(TForm1&)> calculate;
    // The texts the page shows after the calculation.
    std::function<Result(const TForm1&)> result;
};

const std::vector<Command>& commands();

}  // namespace cli
