#pragma once

#include "command/sub_command.h"

#include <string>
#include <vector>

// The help texts, laid out as hydrocalc has always laid them out: option
// names in a column as wide as the longest (at most 50), descriptions
// wrapped at blanks to 79 columns, a column counted in characters.
namespace cli {

// One line of a help's option list, before wrapping.
struct HelpEntry {
    std::vector<std::string> names;  // "h", "help": one letter takes one dash, more take two
    std::string valueName;           // empty for none
    std::string description;
};

// "Usage: <usage>", the description, then the options and the arguments.
std::string helpText(const std::string& usage, const std::string& description, const std::vector<HelpEntry>& options,
                     const std::vector<HelpEntry>& arguments);

}  // namespace cli
