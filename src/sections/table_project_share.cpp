/*
 * Writes a table's input as JSON for a project and takes it back for checking and computing.
 * projectInput puts header options and rows into one object; takeProjectInput reads such an object
 * onto the start-up input, so an option or rows key it lacks keeps the default, and the first bad
 * value ends the reading with an InputProblem. In projectShare, check and compute both go through
 * takeProjectInput, so they accept the same input. The share's functions hold the SharedDefinition
 * and keep the description alive.
 */
#include "table_project_share.h"

#include "table_json.h"
#include "table_text.h"

namespace sections {

namespace {

using command::Json;

// The rows share one object with the header options, so no option may have this name.
constexpr std::string_view RowsKey = "rows";

project::InputProblem wrongType(std::string key, std::string_view expected)
{
    return {project::Refusal::Kind::WrongType, std::move(key), "类型不对（应为" + std::string(expected) + "）"};
}

std::variant<project::InputProblem, std::vector<std::string>> storedRow(const TableDefinition& definition,
                                                                        const Json& stored, std::size_t index)
{
    const std::string where = std::string(RowsKey) + "[" + std::to_string(index) + "]";
    if (!stored.is_object()) return wrongType(where, "对象");
    std::vector<std::string> row;
    // Cells are looked up by column name and laid out in the order of inputColumns, so the order
    // of keys in the object does not matter. An absent cell becomes empty text; a number, such as
    // 12 instead of "12", is refused, since cells are kept as typed.
    for (const Column& column : definition.inputColumns) {
        const auto cell = stored.find(std::string(column.name));
        if (cell == stored.end()) {
            row.emplace_back();
        } else if (!cell->is_string()) {
            return wrongType(where + "." + std::string(column.name), "文字");
        } else {
            row.push_back(cell->get<std::string>());
        }
    }
    return row;
}

std::optional<project::InputProblem> takeRows(const TableDefinition& definition, const Json& stored,
                                              TableInput& input)
{
    const auto rows = stored.find(std::string(RowsKey));
    // No rows key means the start-up rows stay, while an empty array clears them and gives a table
    // with no rows.
    if (rows == stored.end()) return std::nullopt;
    if (!rows->is_array()) return wrongType(std::string(RowsKey), "数组");
    input.rows.clear();
    for (std::size_t index = 0; index < rows->size(); ++index) {
        auto row = storedRow(definition, (*rows)[index], index);
        if (auto* problem = std::get_if<project::InputProblem>(&row)) return *problem;
        input.rows.push_back(std::move(std::get<std::vector<std::string>>(row)));
    }
    return std::nullopt;
}

}  // namespace

Json projectInput(const TableDefinition& definition, const TableInput& input)
{
    Json object = Json::object();
    // headerOptions takes a SharedDefinition, so the plain reference is copied into one for this
    // call.
    const std::vector<command::InputOption<TableInput>> options =
        headerOptions(std::make_shared<const TableDefinition>(definition));
    project::putInput(object, options, input);
    Json rows = Json::array();
    for (const std::vector<std::string>& cells : input.rows) {
        Json row = Json::object();
        for (std::size_t column = 0; column < definition.inputColumns.size(); ++column)
            row[std::string(definition.inputColumns[column].name)] = column < cells.size() ? cells[column] : "";
        rows.push_back(std::move(row));
    }
    object[std::string(RowsKey)] = std::move(rows);
    return object;
}

std::variant<project::InputProblem, TableInput> takeProjectInput(const SharedDefinition& definition,
                                                                 const Json& stored)
{
    TableInput input = startUpInput(*definition);
    if (!stored.is_object()) return wrongType("input", "对象");
    for (const command::InputOption<TableInput>& option : headerOptions(definition)) {
        const auto value = stored.find(option.option.name);
        if (value == stored.end()) continue;
        // The JSON value is first turned into the option's word and then set; the first step fails
        // with its own problem, the second as BadValue with the reason the option gave.
        std::variant<project::InputProblem, std::string> word = project::detail::optionWord(option.option, *value);
        if (auto* problem = std::get_if<project::InputProblem>(&word)) return *problem;
        if (std::optional<std::string> refused = option.set(input, std::get<std::string>(word)))
            return project::InputProblem{project::Refusal::Kind::BadValue, option.option.name,
                                         "页面不接受这个值（" + *refused + "）"};
    }
    if (std::optional<project::InputProblem> problem = takeRows(*definition, stored, input)) return *problem;
    return input;
}

project::PageShare projectShare(SharedDefinition definition)
{
    return {
        .key = definition->key,
        .caption = definition->title,
        .startUpInput = [definition] { return projectInput(*definition, startUpInput(*definition)); },
        .check =
            [definition](const Json& stored) -> std::optional<project::InputProblem> {
                auto taken = takeProjectInput(definition, stored);
                if (auto* problem = std::get_if<project::InputProblem>(&taken)) return *problem;
                return std::nullopt;
            },
        .compute =
            [definition](const Json& stored, std::string_view decimalSeparator) {
                project::CalculationResult result;
                // The input is taken anew rather than relied on as checked, so a bad one gives a
                // stop naming its key instead of reaching definition->compute.
                auto taken = takeProjectInput(definition, stored);
                if (const auto* problem = std::get_if<project::InputProblem>(&taken)) {
                    result.stop = command::Stop{command::Stop::Kind::Message, problem->key + "：" + problem->why};
                    result.keyResult = result.stop->text;
                    return result;
                }
                TableInput& input = std::get<TableInput>(taken);
                // startUpInput leaves the separator at ".", so the caller's must be set before
                // computing.
                input.decimalSeparator = decimalSeparator;
                const TableResult computed = definition->compute(input);
                for (const std::vector<std::string>& line : tableTsv(*definition, input, computed)) {
                    std::string text = writeTsv({line});
                    // Takes the last character off what writeTsv returned, because runProject adds
                    // a line end to each of result.lines itself; the text must not be empty here.
                    text.pop_back();
                    result.lines.push_back(std::move(text));
                }
                for (const std::string& line : totalLines(computed)) result.lines.push_back(line);
                result.figures = tableJson(*definition, input, computed);
                result.stop = tableStop(*definition, computed);
                result.keyResult = definition->keyResult(computed);
                return result;
            },
    };
}

}  // namespace sections
