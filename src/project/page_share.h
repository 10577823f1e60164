#pragma once

#include "project_file.h"

#include "command/outcome.h"
#include "command/sub_command.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A page's share of the project: its input to and from the file's object,
// the key result the project window lists, and its own command run on a
// stored input. Each page folder offers one (<page>/<page>_project_share.h,
// <page>::projectShare()); the list of pages gathers them (project_pages.h).
namespace project {

// What a calculation gave: as hydrocalc prints the page's sub-command, and
// the one text the project window lists beside its name.
struct CalculationResult {
    std::vector<std::string> lines;  // the shown texts, one per line
    Json figures = Json::object();   // as the sub-command's --json
    std::string keyResult;           // "Q=3.21L/s", "最不利点是：12"; the message where it stopped
    std::optional<command::Stop> stop;
    std::vector<std::string> warnings;
};

// A key in a page's input that cannot be used, and why.
struct InputProblem {
    Refusal::Kind kind;  // WrongType or BadValue
    std::string key;     // the option's name: "category"
    std::string why;
};

struct PageShare {
    std::string_view key;      // the page's word in the list of pages: "supply"
    std::string_view caption;  // the page's tab: "生活给水系统"
    std::function<Json()> startUpInput;
    // The first key of a stored input that the page cannot take, or nothing.
    std::function<std::optional<InputProblem>(const Json& input)> check;
    // Runs the page's command(s) on a stored input, with the regional
    // decimal separator the boxes are read with.
    std::function<CalculationResult(const Json& input, std::string_view decimalSeparator)> compute;
};

// ---- A page whose input is described by its hydrocalc sub-command ----
// The file's keys are the sub-command's option names and its values what
// the options take (a text, an item index, true or false, a button's name),
// so the inputs are described once, by the sub-command.

// Puts every option's value of `input` into `object`, in the options' order.
template <class Input>
void putInput(Json& object, const std::vector<command::InputOption<Input>>& options, const Input& input);

// The start-up input with each stored value set in the options' order (so
// that a selector's preset comes before the boxes it presets); a key not
// stored keeps its start-up value, a key not known is left alone.
template <class Input>
std::variant<InputProblem, Input> takeInput(const command::PageSubCommand<Input>& page, const Json& object);

template <class Input>
Json inputObject(const command::PageSubCommand<Input>& page, const Input& input);

// The texts and figures of a page sub-command's run, as hydrocalc prints them.
template <class Input>
CalculationResult runPage(const command::PageSubCommand<Input>& page, const Input& input,
                          std::string_view decimalSeparator);

// The share of a page with one command.
template <class Input>
PageShare singleCommandShare(std::string_view key, std::string_view caption, command::PageSubCommand<Input> page,
                             std::function<std::string(const CalculationResult&)> keyResult);

// The page's message, or the general error text, for the key result.
std::string stopText(const command::Stop& stop);

}  // namespace project

#include "page_share_templates.h"
