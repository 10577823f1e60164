/*
 * Makes a table's first input from its description and translates header values between their
 * stored word and their shown text. The header of a TableInput carries no names: its values run
 * parallel to definition.header, which is why startUpInput fills it in field order and a position
 * from headerIndex fits both. headerWord and shownHeaderValue read a value with the same lookups
 * but differ on a miss: headerWord answers with a UsageProblem, shownHeaderValue gives the text
 * back unchanged.
 */
#include "section_table.h"


namespace sections {

TableInput startUpInput(const TableDefinition& definition)
{
    TableInput input;
    for (const HeaderField& field : definition.header) input.header.push_back(field.defaultValue);
    input.rows = definition.startUpRows;
    return input;
}

int headerIndex(const TableDefinition& definition, std::string_view name)
{
    for (std::size_t index = 0; index < definition.header.size(); ++index) {
        if (definition.header[index].name == name) return static_cast<int>(index);
    }
    return -1;
}

std::string shownHeaderValue(const HeaderField& field, const std::string& value)
{
    switch (field.kind) {
    case command::OptionKind::Item:
        if (const std::optional<int> item = command::itemByIndexOrText(value, field.items))
            return std::string(field.items[static_cast<std::size_t>(*item)]);
        return value;
    case command::OptionKind::Switch:
        if (const std::optional<bool> checked = command::switchWord(value)) return *checked ? "是" : "否";
        return value;
    case command::OptionKind::Choice:
        // Two steps, since the lookup accepts a name or a caption but yields the button's value;
        // that value then finds the button whose caption is shown.
        if (const std::optional<int> chosen = command::choiceByNameOrCaption(value, field.choices)) {
            for (const command::Choice& choice : field.choices) {
                if (choice.value == *chosen) return std::string(choice.caption);
            }
        }
        return value;
    case command::OptionKind::Text:
    case command::OptionKind::Path:
        break;
    }
    return value;
}

std::variant<std::string, command::UsageProblem> headerWord(const HeaderField& field, std::string_view value)
{
    switch (field.kind) {
    case command::OptionKind::Item:
        // The item's index is kept, not its text, so the text of the first item becomes "0".
        if (const std::optional<int> item = command::itemByIndexOrText(value, field.items)) return std::to_string(*item);
        return command::UsageProblem{"no item '" + std::string(value) + "'"};
    case command::OptionKind::Switch:
        if (const std::optional<bool> checked = command::switchWord(value)) return std::string(*checked ? "yes" : "no");
        return command::UsageProblem{"'" + std::string(value) + "' is neither yes nor no"};
    case command::OptionKind::Choice:
        if (const std::optional<int> chosen = command::choiceByNameOrCaption(value, field.choices)) {
            for (const command::Choice& choice : field.choices) {
                if (choice.value == *chosen) return std::string(choice.name);
            }
        }
        return command::UsageProblem{"no " + std::string(field.name) + " '" + std::string(value) + "'"};
    case command::OptionKind::Text:
    case command::OptionKind::Path:
        break;
    }
    return std::string(value);
}

std::string problemText(const TableDefinition& definition, const RowProblem& problem)
{
    std::string text = "第" + std::to_string(problem.row + 1) + "行";
    // Column -1 stands for the row as a whole and adds no heading; an index past the input columns
    // is treated the same way.
    if (problem.column >= 0 && problem.column < static_cast<int>(definition.inputColumns.size()))
        text += " " + std::string(definition.inputColumns[static_cast<std::size_t>(problem.column)].heading);
    return text + "：" + problem.reason;
}

}  // namespace sections
