/*
 * Lays out a computed table as a section of the book and offers it as options of the book command.
 * The callback made in bookOffers starts from the start-up input, puts in the header values given,
 * replaces the rows by the file's and passes the input to bookCalculation. That computes once and
 * packs the run, result and stop with a pointer to bookSection, which builds the section from them
 * without computing again. Callback and run each share ownership of the definition, so it lives as
 * long as either needs it.
 */
#include "table_book_section.h"

#include "table_text.h"

namespace sections {

namespace {

book::Formula bookFormula(const Total& total)
{
    book::Formula formula;
    formula.title = total.caption;
    formula.expression = total.expression;
    formula.symbols = total.symbols;
    formula.substituted = total.substituted;
    return formula;
}

book::Fields headerFields(const TableDefinition& definition, const TableInput& input)
{
    book::Fields fields;
    // Stops at the shorter of the two lists, so an input with missing header values shows only the
    // fields it has.
    for (std::size_t index = 0; index < definition.header.size() && index < input.header.size(); ++index) {
        const HeaderField& field = definition.header[index];
        fields.fields.push_back({std::string(field.caption), shownHeaderValue(field, input.header[index]), ""});
    }
    return fields;
}

// The whole table as the grid shows it, less the input columns the book
// leaves out.
book::Table wholeTable(const TableDefinition& definition, const TableInput& input, const TableResult& result)
{
    // shown is matched to cells by position, so it counts on the input columns coming first in
    // tableHeadings and tableRow. With three input columns, the second left out of the book, shown
    // is {true, false, true}: cell 1 is dropped, cells 0 and 2 stay, and so does everything from
    // cell 3 on. Heading and rows pass through the same filter, which keeps them aligned.
    std::vector<bool> shown;
    for (const Column& column : definition.inputColumns) shown.push_back(column.inBook);
    const auto kept = [&](std::vector<std::string> cells) {
        std::vector<std::string> row;
        for (std::size_t column = 0; column < cells.size(); ++column) {
            if (column >= shown.size() || shown[column]) row.push_back(std::move(cells[column]));
        }
        return row;
    };
    book::Table table;
    table.caption = std::string(definition.title);
    table.heading = kept(tableHeadings(definition));
    table.compact = true;
    for (std::size_t row = 0; row < input.rows.size(); ++row)
        table.rows.push_back(kept(tableRow(definition, input, result, row)));
    return table;
}

}  // namespace

book::Section bookSection(const TableRunForBook& run, const TableResult& result)
{
    const TableDefinition& definition = *run.definition;
    book::Section section{std::string(definition.key), std::string(definition.title), {}};
    section.blocks.push_back(book::Heading{"输入数据"});
    section.blocks.push_back(headerFields(definition, run.input));
    if (!result.rowFormulas.empty()) {
        section.blocks.push_back(book::Heading{"计算公式"});
        for (const Total& formula : result.rowFormulas) section.blocks.push_back(bookFormula(formula));
    }
    section.blocks.push_back(book::Heading{"计算结果"});
    section.blocks.push_back(wholeTable(definition, run.input, result));
    for (const Total& total : result.totals) section.blocks.push_back(bookFormula(total));
    if (const std::optional<command::Stop> stop = tableStop(definition, result))
        section.blocks.push_back(book::StopNotice{book::StopNotice::Kind::Message, stop->text});
    return section;
}

book::Calculation bookCalculation(SharedDefinition definition, TableInput input)
{
    TableResult result = definition->compute(input);
    // The stop and the key are made while definition and input are still held here; the return
    // moves both into the run, after which neither may be used.
    std::optional<command::Stop> stop = tableStop(*definition, result);
    std::string key(definition->key);
    return {std::move(key), TableRunForBook{std::move(definition), std::move(input)}, std::move(result),
            std::move(stop), &bookSection};
}

book::OfferedCalculations bookOffers(SharedDefinition definition)
{
    book::OfferedCalculation offered;
    offered.name = definition->key;
    const std::string prefix = std::string(definition->key) + "-";
    // The file option must come first: calculate reads values by position, values[0] as the file
    // and values[i + 1] as header option i.
    offered.options.push_back({std::string(definition->key), "", command::OptionKind::Path, "table",
                               "add this table's section, computed from this tab-separated file", std::nullopt, {}});
    std::vector<command::InputOption<TableInput>> header = headerOptions(definition);
    for (const command::InputOption<TableInput>& option : header) {
        offered.options.push_back(option.option);
        offered.options.back().name.insert(0, prefix);
        offered.options.back().shownDefault = option.shownDefault(startUpInput(*definition));
    }
    offered.neededOptions = "this table's section needs its file";
    offered.calculate = [definition, header = std::move(header), prefix](
                            std::span<const std::optional<std::string>> values, std::string_view decimalSeparator)
        -> std::variant<command::UsageProblem, std::optional<book::Calculation>> {
        // Without a file the table is not added, and the empty optional says so without an error,
        // even if header options were given.
        if (values.empty() || !values.front()) return std::optional<book::Calculation>();
        TableInput input = startUpInput(*definition);
        for (std::size_t index = 0; index < header.size() && index + 1 < values.size(); ++index) {
            if (!values[index + 1]) continue;
            if (std::optional<std::string> problem = header[index].set(input, *values[index + 1]))
                return command::optionProblem(prefix + header[index].option.name, *problem);
        }
        // The file's rows replace the start-up rows entirely, while header values that were not
        // given keep their defaults.
        auto rows = readTableFile(*definition, *values.front());
        if (const std::string* problem = std::get_if<std::string>(&rows))
            return command::optionProblem(definition->key, *problem);
        input.rows = std::move(std::get<0>(rows));
        input.decimalSeparator = decimalSeparator;
        return std::optional<book::Calculation>(bookCalculation(definition, std::move(input)));
    };
    return {std::move(offered)};
}

}  // namespace sections
