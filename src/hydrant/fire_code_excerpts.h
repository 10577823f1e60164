#pragma once

#include <array>
#include <string_view>

// The clauses of the two fire codes on indoor hydrants that the hydrant page
// shows for reference: "《建筑设计防火规范》" clause 8.6.2, then, after an
// empty line, "《高层民用建筑设计防火规范》" clause 7.4.6. One entry a line.
namespace hydrant {

inline constexpr int FireCodeExcerptLines = 87;

extern const std::array<std::string_view, FireCodeExcerptLines> FireCodeExcerpts;

}  // namespace hydrant
