/*
 * Turns typed descriptions of options into the untyped SubCommand that a command line can run.
 * Each option factory ties a name to one member of Input through closures that show the start-up
 * default, set the member from text or return a problem, and write the member back as text. Both
 * describe overloads list the options against the start-up input and store a run closure. When
 * run, it builds a fresh Input through detail::inputOf, returns the first usage problem, or else
 * computes and fills a Printout. Option values are matched to options by position, so the listed
 * order must stay the same as the order in which they are set.
 */
#pragma once

// The bodies of the description templates of sub_command.h, kept apart so
// that sub_command.h reads as the description it is.
#include <cstddef>
#include <string>

namespace command {

// Wraps the present setter in one that also runs the preset, so the preset sees the value already
// stored. Calls can be chained: a second call wraps the first, and its preset runs after the
// earlier one.
template <class Input>
InputOption<Input> InputOption<Input>::presetting(std::function<void(Input&)> preset) &&
{
    // The old setter is moved into the closure before the closure is assigned to the same member,
    // so the new setter owns the old one instead of calling itself.
    set = [set = std::move(set), preset = std::move(preset)](Input& input, std::string_view value) {
        std::optional<std::string> problem = set(input, value);
        // A refused value must leave the other fields as they were, so the preset runs only after
        // an accepted one.
        if (!problem) preset(input);
        return problem;
    };
    return std::move(*this);
}

// Every value is accepted here, even an empty one or one that is no number; judging the text is
// left to the command that reads the field.
template <class Input>
InputOption<Input> textOption(std::string_view name, std::string_view description, std::string Input::*field)
{
    return {Option{std::string(name), {}, OptionKind::Text, "text", description, {}, {}},
            [field](const Input& input) -> std::optional<std::string> { return quotedDefault(input.*field); },
            [field](Input& input, std::string_view value) -> std::optional<std::string> {
                input.*field = std::string(value);
                return std::nullopt;
            },
            [field](const Input& input) { return input.*field; }};
}

// The closures copy the vector but not the characters its views point to, so the item texts must
// outlive the option.
template <class Input>
InputOption<Input> itemOption(std::string_view name, std::string_view description, int Input::*field,
                              std::vector<std::string_view> items)
{
    Option option{std::string(name), {}, OptionKind::Item, "item", description, {}, {}};
    return {option,
            [field, items](const Input& input) -> std::optional<std::string> {
                return itemDefault(input.*field, items);
            },
            [field, items](Input& input, std::string_view value) -> std::optional<std::string> {
                const std::optional<int> item = itemByIndexOrText(value, items);
                if (!item) return "no item '" + std::string(value) + "'";
                input.*field = *item;
                return std::nullopt;
            },
            [field](const Input& input) { return std::to_string(input.*field); }};
}

template <class Input>
InputOption<Input> switchOption(std::string_view name, std::string_view description, bool Input::*field)
{
    Option option{std::string(name), {}, OptionKind::Switch, "yes|no", description, {}, {}};
    return {option,
            [field](const Input& input) -> std::optional<std::string> { return switchDefault(input.*field); },
            [field](Input& input, std::string_view value) -> std::optional<std::string> {
                // The field is changed only once the word is understood, so a refused word leaves
                // the start-up value in place.
                const std::optional<bool> checked = switchWord(value);
                if (!checked) return "'" + std::string(value) + "' is neither yes nor no";
                input.*field = *checked;
                return std::nullopt;
            },
            [field](const Input& input) { return std::string(input.*field ? "yes" : "no"); }};
}

template <class Input>
InputOption<Input> choiceOption(std::string_view name, std::string_view description, int Input::*field,
                                std::vector<Choice> choices)
{
    Option option{std::string(name), {}, OptionKind::Choice, "name", description, {}, {}};
    // The option carries names and captions for the description only; the closures keep the full
    // choices, since they also need each choice's value.
    for (const Choice& choice : choices) option.choices.emplace_back(choice.name, choice.caption);
    // The option is copied, not moved, because the setter's capture further along this same list
    // still reads option.name.
    return {option,
            [field, choices](const Input& input) -> std::optional<std::string> {
                return choiceDefault(input.*field, choices);
            },
            [field, choices, name = option.name](Input& input,
                                                 std::string_view value) -> std::optional<std::string> {
                const std::optional<int> choice = choiceByNameOrCaption(value, choices);
                // Uses the bare name of the option, without the prefix that inputOf puts before
                // the name in the usage problem.
                if (!choice) return "no " + std::string(name) + " '" + std::string(value) + "'";
                input.*field = *choice;
                return std::nullopt;
            },
            [field, choices](const Input& input) {
                for (const Choice& choice : choices) {
                    if (choice.value == input.*field) return std::string(choice.name);
                }
                // A field value that matches none of the choices is still written, as its plain
                // number.
                return std::to_string(input.*field);
            }};
}

// The field stays empty until a file is named, and no default is shown even if the start-up input
// holds one.
template <class Input>
InputOption<Input> fileOption(std::string_view name, std::string_view shortName, std::string_view valueName,
                              std::string_view description, std::optional<std::string> Input::*field)
{
    Option option{std::string(name), shortName, OptionKind::Path, valueName, description, std::nullopt, {}};
    return {option, [](const Input&) -> std::optional<std::string> { return std::nullopt; },
            [field](Input& input, std::string_view value) -> std::optional<std::string> {
                // Refusing an empty name here keeps a name set through this option from being
                // confused with no file, which the last closure writes as an empty text.
                if (value.empty()) return std::string("no file name given");
                input.*field = std::string(value);
                return std::nullopt;
            },
            [field](const Input& input) { return (input.*field).value_or(std::string()); }};
}

namespace detail {

// The start-up input with every given value set, in the order of the
// options (so a selector's preset comes before the boxes it presets), or
// the first value refused.
// The options are offered under the prefix of their names (empty for the
// page's own sub-command), which the usage problem names.
template <class Input>
std::variant<UsageProblem, Input> inputOf(const Input& startUp, const std::vector<InputOption<Input>>& options,
                                          std::span<const std::optional<std::string>> values,
                                          std::string_view prefix = {})
{
    Input input = startUp;
    // Stops at the shorter list, so options without a matching value keep their start-up values.
    for (std::size_t i = 0; i < options.size() && i < values.size(); ++i) {
        // An absent value is skipped, but a given empty text still goes to the setter, which may
        // accept or refuse it.
        if (!values[i]) continue;
        if (std::optional<std::string> problem = options[i].set(input, *values[i]))
            return optionProblem(std::string(prefix) + options[i].option.name, *problem);
    }
    return input;
}

// Copies the options in their given order and fills in the defaults from the start-up input. The
// prefix goes only into the copies, so the same page can be offered under several prefixes.
template <class Input>
std::vector<Option> optionsOf(const std::vector<InputOption<Input>>& options, const Input& startUp,
                              std::string_view prefix = {})
{
    std::vector<Option> described;
    for (const InputOption<Input>& option : options) {
        described.push_back(option.option);
        described.back().name.insert(0, prefix);
        described.back().shownDefault = option.shownDefault(startUp);
    }
    return described;
}

}  // namespace detail

template <class Input>
SubCommand describe(PageSubCommand<Input> page)
{
    SubCommand described;
    described.name = page.name;
    described.summary = page.summary;
    described.options = detail::optionsOf(page.options, page.startUp);
    // The page is moved into the closure last, after its name, summary and options have been read.
    // The closure then owns it, and each run starts again from the unchanged start-up input.
    described.run = [page = std::move(page)](const Request& request) -> std::variant<UsageProblem, Printout> {
        std::variant<UsageProblem, Input> input = detail::inputOf(page.startUp, page.options, request.values);
        if (UsageProblem* problem = std::get_if<UsageProblem>(&input)) return *problem;
        const Input& given = std::get<Input>(input);
        const Outcome outcome = page.command(given, request.decimalSeparator);
        Printout printout;
        printout.stop = outcome.stop;
        // Only one form is produced per run. In the text form each line ends in a line break, the
        // last one too; the stop is passed on in both forms.
        if (request.json) {
            printout.json = page.json(outcome, given);
        } else {
            for (const std::string& line : page.lines(outcome, given)) printout.text += line + '\n';
        }
        return printout;
    };
    return described;
}

template <class Input>
std::vector<Option> offeredOptions(const PageSubCommand<Input>& page, std::string_view prefix)
{
    return detail::optionsOf(page.options, page.startUp, prefix);
}

// The prefix must be the one given to offeredOptions, so that a usage problem names the option as
// it was offered, and the values must follow the order of that list.
template <class Input>
std::variant<UsageProblem, Input> offeredInput(const PageSubCommand<Input>& page, std::string_view prefix,
                                               std::span<const std::optional<std::string>> values)
{
    return detail::inputOf(page.startUp, page.options, values, prefix);
}

// Differs from the page form in needing an argument and in leaving the output to file.run, which
// gets the whole request.
template <class Input>
SubCommand describe(FileSubCommand<Input> file)
{
    SubCommand described;
    described.name = file.name;
    described.summary = file.summary;
    described.options = detail::optionsOf(file.options, file.startUp);
    described.argument = file.argument.argument;
    described.singleDashWords = file.singleDashWords;
    described.jsonDescription = file.jsonDescription;
    described.run = [file = std::move(file)](const Request& request) -> std::variant<UsageProblem, Printout> {
        std::variant<UsageProblem, Input> input = detail::inputOf(file.startUp, file.options, request.values);
        if (UsageProblem* problem = std::get_if<UsageProblem>(&input)) return *problem;
        Input& given = std::get<Input>(input);
        // Checked after the options, so a refused option value is reported before a missing
        // argument.
        if (!request.argument) return UsageProblem{std::string(file.argument.argument.countProblem)};
        // Written after the options, so the argument wins if an option sets the same field.
        given.*file.argument.field = *request.argument;
        return file.run(given, request);
    };
    return described;
}

}  // namespace command
