/*
 * Describes the storm sewer table to the shared section-table code: header boxes with their
 * defaults, notes, input and result columns, and the function that computes it. tableDefinition
 * fills one TableDefinition and returns it by value, taking the header boxes from headerFields. No
 * hydraulics are worked here; the definition only carries a pointer to computeStormSectionsTable.
 * The lists are positional: header boxes follow the HeaderField enumerators and result columns
 * follow ResultColumn, so an entry added, removed or moved here needs the same change in the enum.
 */
#include "storm_sections_table.h"

#include "storm_sections_calculation.h"
#include "storm_sections_formulas.h"

#include "numeric/number_text.h"

#include <array>
#include <string>
#include <string_view>

namespace storm_sections {

namespace {

using sections::TableDefinition;

// The header's boxes: the storm page's rainfall, the design values, and
// the minimum slopes (the designer's values) in two boxes of four sizes.
constexpr std::string_view RainfallGroup = "暴雨强度公式";
constexpr std::string_view DesignGroup = "集水时间、流速与覆土";
constexpr std::string_view SmallSlopeGroup = "最小坡度 D300~D600";
constexpr std::string_view LargeSlopeGroup = "最小坡度 D700~D1000";

// The options and captions of the minimum slope of each size.
constexpr std::array<std::string_view, storm::SewerSizes> MinSlopeOptions{
    "min-slope-300", "min-slope-400", "min-slope-500", "min-slope-600",
    "min-slope-700", "min-slope-800", "min-slope-900", "min-slope-1000"};
constexpr std::array<std::string_view, storm::SewerSizes> MinSlopeCaptions{
    "最小坡度 D300(‰)", "最小坡度 D400(‰)", "最小坡度 D500(‰)", "最小坡度 D600(‰)",
    "最小坡度 D700(‰)", "最小坡度 D800(‰)", "最小坡度 D900(‰)", "最小坡度 D1000(‰)"};

std::vector<sections::HeaderField> headerFields()
{
    using command::OptionKind;
    // A default-constructed header supplies the minimum slopes, so these boxes open with the
    // values that struct starts from; the other defaults are written out here as text.
    const StormSectionsHeader defaults;
    std::vector<sections::HeaderField> fields{
        {"a1", "A1", OptionKind::Text, "5.838", {}, {}, "", RainfallGroup},
        {"c", "C", OptionKind::Text, "0.745", {}, {}, "", RainfallGroup},
        {"b", "b", OptionKind::Text, "0", {}, {}, "", RainfallGroup},
        {"n", "n", OptionKind::Text, "0.442", {}, {}, "", RainfallGroup},
        {"return-period", "重现期P(年)", OptionKind::Text, "1", {}, {}, "", RainfallGroup},
        {"runoff", "综合径流系数ψ", OptionKind::Text, "0.5", {}, {}, "", RainfallGroup},
        {"inlet-time", "地面集水时间t1(min)", OptionKind::Text, "10", {}, {}, "", DesignGroup},
        {"flow-time-factor", "管内流行时间系数m", OptionKind::Text, "1", {}, {}, "设计人员取值", DesignGroup},
        {"min-velocity", "最小设计流速(m/s)", OptionKind::Text, "0.75", {}, {}, "", DesignGroup},
    };
    // The nine fields above take positions 0 to 8, so the slopes take 9 to 16, starting at
    // MinSlope300Field. Option, caption and default are paired by the same index.
    for (int size = 0; size < storm::SewerSizes; ++size) {
        // With eight sizes, indices 0 to 3 (D300 to D600) go to the first slope box and 4 to 7
        // (D700 to D1000) to the second.
        fields.push_back({MinSlopeOptions[size], MinSlopeCaptions[size], OptionKind::Text,
                          numeric::fixedText(defaults.minSlope[size], 1, 1), {}, {}, "",
                          size < storm::SewerSizes / 2 ? SmallSlopeGroup : LargeSlopeGroup});
    }
    // Shown in the design box but added last, because MinCoverField is 9 + 8 = 17; placed beside
    // min-velocity it would shift each slope by one position.
    fields.push_back({"min-cover", "最小覆土深度(m)", OptionKind::Text, "0.7", {}, {}, "", DesignGroup});
    return fields;
}

}  // namespace

TableDefinition tableDefinition()
{
    TableDefinition definition;
    definition.key = "storm-sections";
    definition.title = "雨水管渠水力计算表";
    definition.summary =
        "雨水管渠水力计算表: storm sewer sections sized, with their flows, slopes, inverts and cover";
    definition.header = headerFields();
    // These notes restate in words the D300 default and the 0.01‰ rounding step, so a change to
    // either must be made here too.
    definition.headerNotes = {
        "暴雨强度 q = 167·A1·(1 + C·lg P) / (t + b)^n，集水时间 t = t1 + m·Σt2；",
        "各管径最小坡度为设计人员取值：默认D300取3‰（钢筋混凝土雨水管常用最小坡度），",
        "较大管径取满流流速约0.75 m/s的坡度；请按当地规范核对。",
        "坡度不填时取满足最小流速与最小坡度的最小坡度（按0.01‰向上取整）。",
        "上游管段：不填为上一行；“-”为起端；多个名称以逗号分隔。",
        "管径增大处管顶平接；覆土深度算至管顶内壁，未计管壁厚度。",
    };
    definition.notesGroup = DesignGroup;
    definition.inputColumns = {
        {"name", "管段", "管段名称，如 1-2，每行不同"},
        {"area", "本段面积(ha)", "本管段新增的汇水面积"},
        {"upstream", "上游管段", "流入本管段的管段名称，以逗号分隔；不填为上一行，“-”为起端"},
        {"length", "管长L(m)", "管段长度"},
        {"slope", "坡度i(‰)", "可不填：取满足最小流速与该管径最小坡度的最小坡度"},
        {"size", "指定管径(mm)", "可不填：300~1000，每100一档；填写则不自动选管径"},
        {"ground-upper", "地面标高起点(m)", "可不填"},
        {"ground-lower", "地面标高终点(m)", "可不填"},
        {"invert-upper", "起点管内底(m)", "起端管段填写；其余不填时由上游管段推算", false},
    };
    // Keys stay distinct from those of the typed columns for the same quantity: "slopeResult"
    // beside "slope", "invertUpper" beside "invert-upper".
    definition.resultColumns = {
        {"areaTotal", "F(ha)", "累计汇水面积"},
        {"upstreamTime", "Σt2(min)", "上游管内流行时间之和（取最长者）"},
        {"concentrationTime", "t(min)", "集水时间 t = t1 + m·Σt2"},
        {"intensity", "q(L/s·ha)", "设计暴雨强度"},
        {"flow", "Q(L/s)", "雨水设计流量 Q = ψ·q·F"},
        {"diameter", "D(mm)", "管径"},
        {"slopeResult", "i(‰)", "设计坡度"},
        {"velocity", "v(m/s)", "满流流速"},
        {"capacity", "Qp(L/s)", "满流排水能力"},
        {"flowTime", "t2(min)", "管内流行时间 L/(60·v)"},
        {"invertUpper", "起点管内底(m)", ""},
        {"invertLower", "终点管内底(m)", ""},
        {"coverUpper", "起点覆土(m)", "地面标高 − 管内底 − D"},
        {"coverLower", "终点覆土(m)", "地面标高 − 管内底 − D"},
    };
    definition.compute = &computeStormSectionsTable;
    definition.keyResult = keyResult;
    return definition;
}

}  // namespace storm_sections
