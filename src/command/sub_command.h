#pragma once

#include "json.h"
#include "outcome.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// A sub-command of hydrocalc described as plain data: its name and summary,
// its options (what each one sets in the command's input, and the default
// the help shows, taken from the page's start-up input), and how a run
// prints: the shown texts as lines, and the figures as JSON. Each page folder
// describes its own sub-commands; hydrocalc parses, helps and prints from
// these descriptions alone. The texts of a description (names, summaries,
// descriptions, items) are literals or constant tables of the page, held as
// views (only an option's name is held, so that another sub-command can offer
// it under a prefix): describing every sub-command costs next to nothing.
namespace command {

// How an option's value is given, named for the control it stands for.
enum class OptionKind {
    Text,    // a box: its text exactly as typed
    Item,    // a selector: an item index or the item's text
    Switch,  // a check box: yes or no
    Choice,  // a group of radio buttons: a button's name or caption
    Path,    // a file name: the bytes as given, which need not be UTF-8
};

// How a word that starts with a single dash reads: "-json" as the long
// option --json, or as the short options -j -s -o -n.
enum class SingleDashWords { LongOptions, CompactedShortOptions };

struct Option {
    std::string name;            // the long name, without dashes: "fixture-units", "c", "output", "supply-flow"
    std::string_view shortName;  // a one-letter alias, or empty: "o"
    OptionKind kind = OptionKind::Text;
    std::string_view valueName;  // as the help shows it: "text", "item", "yes|no", "name", "report"
    std::string_view description;
    // The default as the help shows it ("\"100\"", "9 (集合宿舍、旅馆、招待所、宾馆)",
    // "yes", "Rbjgcs (衬塑钢管)"), or nothing where the description says it.
    std::optional<std::string> shownDefault;
    // Choice: the buttons, each as name and caption, listed in the help.
    std::vector<std::pair<std::string_view, std::string_view>> choices;
};

// A positional argument (the sprinkler's data file).
struct Argument {
    std::string_view name;  // "datafile"
    std::string_view description;
    std::string_view countProblem;  // the usage problem when not given exactly once
};

// What hydrocalc asks of a run.
struct Request {
    // By option, in the order of the description: the value given last, if any.
    std::vector<std::optional<std::string>> values;
    std::optional<std::string> argument;
    // The user's regional decimal separator, for reading the boxes.
    std::string decimalSeparator = ".";
    bool json = false;
};

// What a run gives hydrocalc to print.
struct Printout {
    std::optional<Stop> stop;  // the page's message or the general error report
    // Standard output without --json: the shown texts, each line ended by a
    // line feed; with a stop, those written before it.
    std::string text;
    // When set, writes standard output in place of `text`, a piece at a
    // time, to `write` (a book of a million rows is never held whole).
    std::function<void(const std::function<void(std::string_view piece)>& write)> streamedText;
    // With --json: an object of the figures (empty without).
    Json json = Json::object();
    // Said on standard error without changing the exit status.
    std::vector<std::string> warnings;
};

// A value an option refuses, as the usage error says it: "--category: no item '11'".
struct UsageProblem {
    std::string text;
};
// "--<option>: <what>": the usage problem of a value an option refuses.
UsageProblem optionProblem(std::string_view option, std::string_view what);

inline constexpr std::string_view JsonOptionDescription = "print the results as a JSON object";

struct SubCommand {
    std::string_view name;
    std::string_view summary;
    std::vector<Option> options;
    std::optional<Argument> argument;
    SingleDashWords singleDashWords = SingleDashWords::LongOptions;
    std::string_view jsonDescription = JsonOptionDescription;
    // Sets the given values on the start-up input and runs the command.
    std::function<std::variant<UsageProblem, Printout>(const Request&)> run;
};

using SubCommands = std::vector<SubCommand>;

// ---- Describing a sub-command over its page's input type ----

// One of a group of radio buttons and the value it stands for in the input.
struct Choice {
    std::string_view name;     // the button's object name: "Rbjg"
    std::string_view caption;  // "水煤气钢管"
    int value;
};

// An option with what it does to the input.
template <class Input>
struct InputOption {
    Option option;  // its shownDefault is filled from the start-up input
    // The default as the help shows it, read from the start-up input.
    std::function<std::optional<std::string>(const Input&)> shownDefault;
    // Puts a value into the input, or says what is wrong with it ("no item
    // '11'"); the usage problem names the option as it was offered.
    std::function<std::optional<std::string>(Input&, std::string_view)> set;
    // The value the input holds, as the option would give it: a box's text,
    // an item index, "yes" or "no", a radio button's name. What `set` takes
    // back to the same input, so a saved input reads back unchanged.
    std::function<std::string(const Input&)> value;

    // A selector whose picking presets other inputs, as its change handler
    // does on the page: run after the value is set.
    InputOption presetting(std::function<void(Input&)> preset) &&;
};

template <class Input>
InputOption<Input> textOption(std::string_view name, std::string_view description, std::string Input::*field);
template <class Input>
InputOption<Input> itemOption(std::string_view name, std::string_view description, int Input::*field,
                              std::vector<std::string_view> items);
template <class Input>
InputOption<Input> switchOption(std::string_view name, std::string_view description, bool Input::*field);
// Radio buttons, listed in the help in the order given.
template <class Input>
InputOption<Input> choiceOption(std::string_view name, std::string_view description, int Input::*field,
                                std::vector<Choice> choices);
// A file name with a one-letter alias: no default shown, never empty.
template <class Input>
InputOption<Input> fileOption(std::string_view name, std::string_view shortName, std::string_view valueName,
                              std::string_view description, std::optional<std::string> Input::*field);

template <class Input>
struct InputArgument {
    Argument argument;
    std::string Input::*field;
};

// A page command's sub-command: the options set the input, the command runs
// on it, and the outcome prints as lines and as JSON.
template <class Input>
struct PageSubCommand {
    std::string_view name;
    std::string_view summary;
    Input startUp;  // the input as the page holds it at start-up
    std::vector<InputOption<Input>> options;
    std::function<Outcome(const Input&, std::string_view decimalSeparator)> command;
    // The texts the outcome shows, one per line; where the command stopped,
    // those written before the stop.
    std::function<std::vector<std::string>(const Outcome&, const Input&)> lines;
    // The figures of the outcome at full precision, beside their shown texts.
    std::function<Json(const Outcome&, const Input&)> json;
};
template <class Input>
SubCommand describe(PageSubCommand<Input> page);

// A page sub-command's options offered by another sub-command under a prefix
// ("supply-" + "material": --supply-material sets what supply --material
// sets), with the same descriptions and defaults.
template <class Input>
std::vector<Option> offeredOptions(const PageSubCommand<Input>& page, std::string_view prefix);
// The page's start-up input with the offered options' values set; the values
// are those of the offered options, in their order.
template <class Input>
std::variant<UsageProblem, Input> offeredInput(const PageSubCommand<Input>& page, std::string_view prefix,
                                               std::span<const std::optional<std::string>> values);

// Any other sub-command: the run itself forms the printout.
template <class Input>
struct FileSubCommand {
    std::string_view name;
    std::string_view summary;
    Input startUp;
    std::vector<InputOption<Input>> options;
    InputArgument<Input> argument;
    SingleDashWords singleDashWords = SingleDashWords::LongOptions;
    std::string_view jsonDescription = JsonOptionDescription;
    // A usage problem (an output that names an input) before anything is
    // computed, or the printout.
    std::function<std::variant<UsageProblem, Printout>(const Input&, const Request&)> run;
};
template <class Input>
SubCommand describe(FileSubCommand<Input> file);

// ---- Reading option values (the same for every input type) ----

// An item by index (blanks around it allowed) or by its exact text.
std::optional<int> itemByIndexOrText(std::string_view value, const std::vector<std::string_view>& items);
// yes, y, true, on, 1 or no, n, false, off, 0, in any case, blanks around.
std::optional<bool> switchWord(std::string_view value);
// The value of a button given by its name in any case, or by its exact caption.
std::optional<int> choiceByNameOrCaption(std::string_view value, const std::vector<Choice>& choices);
std::string quotedDefault(std::string_view text);
std::string itemDefault(int index, const std::vector<std::string_view>& items);
std::string choiceDefault(int value, const std::vector<Choice>& choices);
std::string switchDefault(bool checked);

// ---- Reading an outcome ----

// The text last written to a control (a grid: to that cell), if any.
std::optional<std::string> shownText(const Outcome& outcome, std::string_view control, int column = -1,
                                     int row = -1);
// Each figure behind an output, set on a JSON object under its own name.
void setFigures(Json& object, const Output& output);
// The texts last written to each of the controls, in the order given, those
// never written left out: the lines a sub-command prints of its boxes.
std::vector<std::string> shownTexts(const Outcome& outcome, std::initializer_list<std::string_view> controls);
// An output's figures, and its shown text under `textName`, set on a JSON
// object; nothing for an output never written.
void setShown(Json& object, const Output* output, std::string_view textName);

}  // namespace command

#include "sub_command_templates.h"
