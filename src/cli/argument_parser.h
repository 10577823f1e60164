#pragma once

#include "command/sub_command.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reading a sub-command's arguments the way hydrocalc always has: "--name
// value", "--name=value", a single dash as the sub-command says, "--" before
// arguments that are not options, an option given twice taking its last
// value, and the same error texts. Arguments are byte strings: a file name
// that is not UTF-8 passes through untouched.
namespace cli {

struct OptionSyntax {
    std::vector<std::string> names;  // a one-letter name first where there is one: "h", "help"
    bool takesValue = false;
};

struct ParsedArguments {
    // By option: every value given, in order (an option without a value
    // gets an empty entry each time it is given).
    std::vector<std::vector<std::string>> values;
    std::vector<std::string> positional;
    // The first problem as hydrocalc says it ("Unknown option 'colour'.",
    // "Missing value after '--flow'."), or nothing.
    std::optional<std::string> error;

    bool isSet(std::size_t option) const { return !values[option].empty(); }
};

ParsedArguments parseArguments(const std::vector<std::string_view>& arguments,
                               const std::vector<OptionSyntax>& options, command::SingleDashWords singleDashWords);

}  // namespace cli
