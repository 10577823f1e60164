/*
 * Moves a page's input between its own type and the JSON object a project keeps, and wraps a
 * one-command page as a PageShare. putInput and takeInput walk the same option list in the same
 * order, so what one writes the other can read. runPage turns a single run of the command into a
 * CalculationResult. singleCommandShare binds these together in closures that share one copy of
 * the page.
 */
#pragma once

// The bodies of the templates of page_share.h.
#include <memory>

namespace project {

namespace detail {

// The option's word for a stored value, or the problem with its type.
std::variant<InputProblem, std::string> optionWord(const command::Option& option, const Json& value);
// The stored value of an option's word.
Json storedValue(const command::Option& option, const std::string& word);

}  // namespace detail

template <class Input>
void putInput(Json& object, const std::vector<command::InputOption<Input>>& options, const Input& input)
{
    for (const command::InputOption<Input>& option : options)
        object[option.option.name] = detail::storedValue(option.option, option.value(input));
}

template <class Input>
std::variant<InputProblem, Input> takeInput(const command::PageSubCommand<Input>& page, const Json& object)
{
    // Works on a copy of the start-up input, so a refusal half way through drops the partly filled
    // copy and leaves the page's own defaults as they were.
    Input input = page.startUp;
    for (const command::InputOption<Input>& option : page.options) {
        const auto stored = object.find(option.option.name);
        if (stored == object.end()) continue;
        std::variant<InputProblem, std::string> word = detail::optionWord(option.option, *stored);
        if (InputProblem* problem = std::get_if<InputProblem>(&word)) return *problem;
        // The setter answers with a text when it refuses the word and with nothing when it takes
        // it. By now the type is known to fit, so a refusal here concerns the value itself, hence
        // BadValue.
        if (std::optional<std::string> refused = option.set(input, std::get<std::string>(word)))
            return InputProblem{Refusal::Kind::BadValue, option.option.name, "页面不接受这个值（" + *refused + "）"};
    }
    return input;
}

template <class Input>
Json inputObject(const command::PageSubCommand<Input>& page, const Input& input)
{
    Json object = Json::object();
    putInput(object, page.options, input);
    return object;
}

template <class Input>
CalculationResult runPage(const command::PageSubCommand<Input>& page, const Input& input,
                          std::string_view decimalSeparator)
{
    const command::Outcome outcome = page.command(input, decimalSeparator);
    CalculationResult result;
    // The texts and the figures are both formed from the same outcome, so they cannot disagree as
    // two separate runs might.
    result.lines = page.lines(outcome, input);
    result.figures = page.json(outcome, input);
    result.stop = outcome.stop;
    return result;
}

template <class Input>
PageShare singleCommandShare(std::string_view key, std::string_view caption, command::PageSubCommand<Input> page,
                             std::function<std::string(const CalculationResult&)> keyResult)
{
    // The closures outlive this call and are copied along with the PageShare. Shared ownership
    // keeps the page alive for all of them, and const keeps one from changing what another sees.
    auto shared = std::make_shared<const command::PageSubCommand<Input>>(std::move(page));
    return {
        .key = key,
        .caption = caption,
        .startUpInput = [shared] { return inputObject(*shared, shared->startUp); },
        .check =
            [shared](const Json& input) -> std::optional<InputProblem> {
                std::variant<InputProblem, Input> taken = takeInput(*shared, input);
                if (InputProblem* problem = std::get_if<InputProblem>(&taken)) return *problem;
                return std::nullopt;
            },
        .compute =
            [shared, keyResult = std::move(keyResult)](const Json& input, std::string_view decimalSeparator) {
                // The input is taken again here, so compute does not depend on check having been
                // called first. A refused input becomes a stop made of the key and the reason, and
                // the command is not run.
                std::variant<InputProblem, Input> taken = takeInput(*shared, input);
                CalculationResult result;
                if (const InputProblem* problem = std::get_if<InputProblem>(&taken)) {
                    result.stop = command::Stop{command::Stop::Kind::Message, problem->key + "：" + problem->why};
                } else {
                    result = runPage(*shared, std::get<Input>(taken), decimalSeparator);
                }
                // The page's keyResult function is called only when nothing stopped the run, so it
                // may count on a finished result.
                result.keyResult = result.stop ? stopText(*result.stop) : keyResult(result);
                return result;
            },
    };
}

}  // namespace project
