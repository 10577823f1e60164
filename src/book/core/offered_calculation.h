#pragma once

#include "calculation.h"

#include "command/sub_command.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// What hydrocalc book offers of a page: each of its calculations with the
// options that set its input, given under the calculation's name
// (--supply-material sets what supply --material sets).
namespace book {

struct OfferedCalculation {
    std::string_view name;  // as hydrocalc names the calculation, and --sections the section: "supply", "sewer"
    std::vector<command::Option> options;
    // The problem of naming the section in --sections when the options give
    // no calculation: "the sprinkler section needs --sprinkler <datafile>".
    std::string_view neededOptions;
    // The calculation of the values given to the options (in their order),
    // nothing where they give none (no data file), or the value refused.
    std::function<std::variant<command::UsageProblem, std::optional<Calculation>>(
        std::span<const std::optional<std::string>> values, std::string_view decimalSeparator)>
        calculate;
};
using OfferedCalculations = std::vector<OfferedCalculation>;

// A page sub-command's calculation offered under its own name: its start-up
// input with the values given set, run by the page's command, as the window
// would run it on those inputs.
template <class Input>
OfferedCalculation offeredCalculation(command::PageSubCommand<Input> page,
                                      Calculation (*calculation)(Input input, command::Outcome outcome))
{
    const std::string prefix = std::string(page.name) + "-";
    OfferedCalculation offered{page.name, command::offeredOptions(page, prefix), {}, {}};
    offered.calculate = [page = std::move(page), prefix, calculation](
                            std::span<const std::optional<std::string>> values, std::string_view decimalSeparator)
        -> std::variant<command::UsageProblem, std::optional<Calculation>> {
        std::variant<command::UsageProblem, Input> input = command::offeredInput(page, prefix, values);
        if (command::UsageProblem* problem = std::get_if<command::UsageProblem>(&input)) return std::move(*problem);
        Input& given = std::get<Input>(input);
        given.decimalSeparator = decimalSeparator;
        command::Outcome outcome = page.command(given, decimalSeparator);
        return std::optional<Calculation>(calculation(std::move(given), std::move(outcome)));
    };
    return offered;
}

}  // namespace book
