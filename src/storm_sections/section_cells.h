#pragma once

#include "storm_sections_calculation.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Reading one row of the grid into a section.
namespace storm_sections {

struct SectionInput {
    std::string name;
    double area;  // ha, the section's own
    double length;  // m
    std::optional<double> slope;      // per mille
    std::optional<int> fixedSize;     // index into the sewer sizes
    std::optional<double> groundUpper;  // m
    std::optional<double> groundLower;  // m
    std::optional<double> upperInvert;  // m
};

using SectionInputOrProblem = std::variant<RowProblem, SectionInput>;

// A row whose cells are all blank is no section.
bool isBlankRow(const SectionCells& cells);
// The section's name as the upstream cells of other rows name it: the cell
// without the blanks around it.
std::string sectionName(const SectionCells& cells);
// The upstream cell read: nothing where it is empty (the row above drains
// into the section), an empty list for "-" or "无" (the head of a sewer).
std::optional<std::vector<std::string>> readUpstream(const SectionCells& cells);
// The cells read column by column; the first that cannot be read is the
// row's problem.
SectionInputOrProblem readSection(const SectionCells& cells, std::string_view decimalSeparator);

}  // namespace storm_sections
