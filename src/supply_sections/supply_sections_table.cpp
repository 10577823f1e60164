/*
 * Describes the pipe table as data: header fields, notes, input and result columns, and two
 * functions, one that computes the table and one that sums it up in a short text. tableDefinition
 * builds a fresh definition on each call from headerFields and plasticSizeNotes, and attaches
 * computeSupplySections as a pointer without running it. The order of the entries matters, since
 * the enums in the header name them by position.
 */
#include "supply_sections_table.h"

#include "section_sizing.h"

#include "book/core/formula_text.h"
#include "numeric/number_text.h"
#include "supply/design_flow.h"
#include "supply/pipe_catalogue.h"
#include "supply/supply_sub_commands.h"

namespace supply_sections {

namespace {

using sections::Column;
using sections::HeaderField;
using sections::TableDefinition;

std::vector<HeaderField> headerFields()
{
    using command::OptionKind;
    constexpr std::string_view Pipe = "管道";
    constexpr std::string_view Inlet = "引入管所需压力";
    constexpr std::string_view Limits = "流速限值";
    // Entries stand in the order of the HeaderField enum, so one added or moved here needs the
    // same change there. The four limits repeat, as text, the defaults of VelocityLimits.
    return {
        {"category", "建筑物类别：", OptionKind::Item, "9", supply::categoryItems(), {}, "", Pipe},
        {"flush-valve", "自闭式大便器冲洗阀", OptionKind::Switch, "no", {}, {}, "", Pipe},
        {"material", "管材", OptionKind::Choice, "Rbjgcs", {}, supply::materialChoices(), "", Pipe},
        {"local-loss", "局部损失占沿程损失(%)", OptionKind::Text, "30", {}, {}, "设计人员取值", Pipe},
        {"elevation", "最不利点高于引入管(m)", OptionKind::Text, "10", {}, {}, "", Inlet},
        {"meter-loss", "水表水头损失(kPa)", OptionKind::Text, "20", {}, {}, "", Inlet},
        {"working-pressure", "最不利点工作压力(kPa)", OptionKind::Text, "100", {}, {}, "", Inlet},
        {"limit-dn20", "流速限值 ≤DN20(m/s)", OptionKind::Text, "1.0", {}, {}, "", Limits},
        {"limit-dn40", "流速限值 DN25~DN40(m/s)", OptionKind::Text, "1.2", {}, {}, "", Limits},
        {"limit-dn70", "流速限值 DN50~DN70(m/s)", OptionKind::Text, "1.5", {}, {}, "", Limits},
        {"limit-dn80", "流速限值 ≥DN80(m/s)", OptionKind::Text, "1.8", {}, {}, "", Limits},
    };
}

// The plastic sizes beside the limits, as the window shows them.
std::vector<std::string> plasticSizeNotes()
{
    std::vector<std::string> notes{"塑料管按公称直径比较流速限值："};
    std::string line;
    for (const PlasticNominalSize& plastic : PlasticNominalSizes) {
        if (plastic.label == "de12" || plastic.label == "de14" || plastic.label == "de16") continue;
        if (!line.empty()) line += "  ";
        line += std::string(plastic.label) + "↔DN" + std::to_string(plastic.nominal);
        // Counts UTF-8 bytes, not characters: de20↔DN15 takes 11, so three entries with their
        // two-space gaps make 37 and a fourth makes 50, which ends the line. Thus de20 to de40
        // fill one line and de50 to de90 the next.
        if (line.size() > 40) {
            notes.push_back(std::move(line));
            // A moved-from string has no specified content, so it is cleared before reuse.
            line.clear();
        }
    }
    // de110 is left over from the full lines and goes out here.
    if (!line.empty()) notes.push_back(std::move(line));
    notes.emplace_back("铝塑复合管de12~de16按DN15");
    return notes;
}

}  // namespace

TableDefinition tableDefinition()
{
    TableDefinition definition;
    definition.key = "supply-sections";
    definition.title = "给水管段水力计算表";
    definition.summary = "给水管段水力计算表: supply pipe sections sized, losses summed into the inlet pressure";
    definition.header = headerFields();
    definition.headerNotes = plasticSizeNotes();
    // Same text as the Limits group in headerFields; the two change together.
    definition.notesGroup = "流速限值";
    definition.inputColumns = {
        Column{"name", "管段", "管段名称，如 1-2，从最不利点起依次到引入管"},
        Column{"fixture-units", "当量数N", "管段负担的卫生器具给水当量数"},
        // The book shows the flow used and the size in the computed columns,
        // a fixed size marked, so these two stay out of its narrow page.
        Column{"flow", "流量(L/s)", "直接给定的设计流量；填写时不按当量数计算", false},
        Column{"length", "管长L(m)", "管段长度"},
        Column{"size", "指定管径", "可不填；填写管材的管径（如 DN50、de63）则不自动选管径", false},
    };
    // In the order of the ResultColumn enum, as the input columns follow InputColumn.
    definition.resultColumns = {
        Column{"flowResult", "q(L/s)", "设计秒流量"},
        Column{"sizeResult", "管径", ""},
        Column{"velocity", "v(m/s)", "流速"},
        Column{"velocityLimit", "限值(m/s)", "该管径的流速限值"},
        Column{"gradient", "i(Pa/m)", "水力坡降"},
        Column{"frictionLoss", "hf(kPa)", "沿程水头损失 i·L"},
        Column{"localLoss", "hj(kPa)", "局部水头损失"},
        Column{"loss", "h(kPa)", "管段水头损失 hf+hj"},
        Column{"runningLoss", "Σh(kPa)", "从最不利点起的累计水头损失"},
    };
    definition.compute = &computeSupplySections;
    definition.keyResult = [](const sections::TableResult& result) {
        std::string text;
        for (const sections::Total& total : result.totals) {
            // A total of 0.25 gives H=0.250MPa; without this total the text stays empty.
            if (total.name == "inletPressureMPa") text = "H=" + numeric::fixedText(total.value, 1, 3) + "MPa";
        }
        // An incomplete table that has a pressure keeps it and gains the suffix; one without gets
        // only the failure text.
        if (!result.complete()) text += text.empty() ? "未能计算" : "（不完整）";
        return text;
    };
    return definition;
}

}  // namespace supply_sections
