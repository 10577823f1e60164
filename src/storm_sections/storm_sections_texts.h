#pragma once

#include "storm_sections_calculation.h"

#include <string>
#include <vector>

// What the storm sewer table tells the designer, in one place: why a row or
// the header cannot be computed, and the marks of a computed row.
namespace storm_sections {

// The reason of a row's problem, as it follows the row and column
// ("找不到上游管段“7-8”").
std::string problemReason(const RowProblem& problem);
// The marks of a row, joined ("指定管径排水能力不足；覆土深度不足").
std::string markText(const std::vector<SectionMark>& marks);
// What the header check found, whole ("A1不能小于等于0", the storm page's
// own message for its checks).
std::string headerProblemText(const HeaderProblem& problem);

}  // namespace storm_sections
