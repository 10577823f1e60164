#pragma once

#include "storm_sections_calculation.h"

#include <optional>
#include <string>
#include <vector>

// How the sections of a storm sewer drain into one another.
namespace storm_sections {

struct NetworkEntry {
    std::string name;
    // Names of the sections draining into this one; nothing for the section
    // above it in the table, an empty list for the head of a sewer.
    std::optional<std::vector<std::string>> upstream;
};

struct SewerNetwork {
    // For each entry, the entries draining into it.
    std::vector<std::vector<int>> upstream;
    // For each entry, the entry it drains into, or -1 for an outlet.
    std::vector<int> downstream;
    // For each entry, why it cannot take part: a name an earlier entry has,
    // an upstream name no entry has, one already draining elsewhere, a loop.
    std::vector<std::optional<RowProblem>> problems;
    // Every entry after the entries draining into it; the entries of a loop
    // (each refused) are left out.
    std::vector<int> order;
};

// A sewer drains one way: every section into one other at most, and never
// back into itself. The walk is independent of how long the sewer is.
SewerNetwork buildSewerNetwork(const std::vector<NetworkEntry>& entries);

}  // namespace storm_sections
