/*
 * Turns the refusal and mark codes of the storm sewer calculation into the sentences shown to the
 * designer. Row reasons and marks are looked up by enum value in arrays, while header problems go
 * through a switch because some carry text from elsewhere.
 */
#include "storm_sections_texts.h"

#include "storm/storm_command.h"

#include <array>
#include <string_view>
#include <utility>

namespace storm_sections {

namespace {

// One reason per refusal, in the order of the codes; "%" stands for the
// name or text concerned.
constexpr std::array<std::string_view, 12> RowReasons{
    "不能为空",
    "不是数字“%”",
    "不能为负数",
    "管长须大于0",
    "坡度须大于0",
    "不是雨水管管径“%”（300~1000 mm，每100 mm一档）",
    "管段名称“%”与前面的行重复",
    "找不到上游管段“%”",
    "上游管段“%”构成环路，雨水无法流出",
    "上游管段“%”已流入另一管段，汇水面积将重复计算",
    "上游管段“%”未能计算",
    "无法计算：%",
};
// Catches a reason added or dropped without its code, provided CalculationFault stays the last
// enumerator; two reasons swapped would still compile.
static_assert(RowReasons.size() == std::size_t(RowRefusal::CalculationFault) + 1);

constexpr std::array<std::string_view, 6> MarkTexts{
    "该坡度下无合适管径", "指定管径排水能力不足", "流速小于最小设计流速",
    "坡度小于该管径最小坡度", "管径小于上游管径", "覆土深度小于最小覆土深度",
};
static_assert(MarkTexts.size() == std::size_t(SectionMark::CoverBelowMinimum) + 1);

// Replaces the first "%" only, so a "%" inside the detail is kept as typed; a pattern without one
// ignores the detail.
std::string filledIn(std::string_view pattern, std::string_view detail)
{
    std::string text(pattern);
    if (const std::size_t at = text.find('%'); at != std::string::npos) text.replace(at, 1, detail);
    return text;
}

}  // namespace

std::string problemReason(const RowProblem& problem)
{
    return filledIn(RowReasons[std::size_t(problem.refusal)], problem.detail);
}

std::string markText(const std::vector<SectionMark>& marks)
{
    std::string text;
    for (SectionMark mark : marks) {
        // The separator goes in only once something is written, so no marks give an empty text.
        if (!text.empty()) text += "；";
        text += MarkTexts[std::size_t(mark)];
    }
    return text;
}

std::string headerProblemText(const HeaderProblem& problem)
{
    switch (problem.refusal) {
    case HeaderRefusal::InletTimeNotPositive: return "地面集水时间t1须大于0";
    case HeaderRefusal::Rainfall: return std::string(storm::refusalMessage(problem.rainfall));
    case HeaderRefusal::RainfallFault: return "暴雨强度公式在t1处无法计算（t1 + b 须大于0）：" + problem.faultText;
    case HeaderRefusal::FactorNotPositive: return "管内流行时间系数m须大于0";
    case HeaderRefusal::MinVelocityNegative: return "最小设计流速不能为负数";
    case HeaderRefusal::MinSlopeNotPositive: return "各管径最小坡度须大于0";
    case HeaderRefusal::MinCoverNegative: return "最小覆土深度不能为负数";
    }
    // Reached only by a value outside the cases above.
    return {};
}

}  // namespace storm_sections
