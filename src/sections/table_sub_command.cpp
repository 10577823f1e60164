/*
 * Turns a table definition into a command that takes header values as options and rows from a
 * file, and gives back the computed table as text or JSON. The header options are built to act on
 * a TableInput and then wrapped to act on the run's state, which also holds the file path. A run
 * reads the file first, and a failed read ends it before anything is computed. Otherwise the rows
 * and the request's decimal separator join a copy of the header values, and the definition
 * computes the whole. An incomplete table still gives its output, with a stop beside it.
 */
#include "table_sub_command.h"

#include "table_json.h"
#include "table_text.h"

#include "sprinkler/files/text_files.h"

namespace sections {

namespace {

// A table of a few thousand rows is well under a megabyte; a larger file
// is not a table.
constexpr std::uint64_t TableFileLimit = 64ull << 20;

// What the command line fills before a run: the options write into input's header and the argument
// into file. The rows stay empty here, as the run puts those of the file into its own copy.
struct TableRun {
    TableInput input;
    std::string file;
};

// Resolves the default's word to an index or flag first, so that a default given in any form its
// kind accepts is shown in that kind's one form. A word that resolves to nothing leaves the switch
// and is shown quoted as it stands, as texts and paths are.
std::optional<std::string> shownDefault(const HeaderField& field)
{
    switch (field.kind) {
    case command::OptionKind::Item:
        if (const std::optional<int> item = command::itemByIndexOrText(field.defaultValue, field.items))
            return command::itemDefault(*item, field.items);
        break;
    case command::OptionKind::Switch:
        if (const std::optional<bool> checked = command::switchWord(field.defaultValue))
            return command::switchDefault(*checked);
        break;
    case command::OptionKind::Choice:
        if (const std::optional<int> chosen = command::choiceByNameOrCaption(field.defaultValue, field.choices))
            return command::choiceDefault(*chosen, field.choices);
        break;
    case command::OptionKind::Text:
    case command::OptionKind::Path:
        break;
    }
    return command::quotedDefault(field.defaultValue);
}

std::string_view valueName(command::OptionKind kind)
{
    switch (kind) {
    case command::OptionKind::Item: return "item";
    case command::OptionKind::Switch: return "yes|no";
    case command::OptionKind::Choice: return "name";
    case command::OptionKind::Text:
    case command::OptionKind::Path: break;
    }
    return "text";
}

// Lifts an option of the table's input to one of the whole run by handing each of its functions
// run.input. The functions are copied into the captures, so nothing refers to the parameter once
// the call is over.
command::InputOption<TableRun> runOption(command::InputOption<TableInput> option)
{
    return {std::move(option.option),
            [shown = option.shownDefault](const TableRun& run) { return shown(run.input); },
            [set = option.set](TableRun& run, std::string_view value) { return set(run.input, value); },
            [value = option.value](const TableRun& run) { return value(run.input); }};
}

// The header's problem comes first, then the rows' problems in the result's order. The closing
// sentence is added without a condition, so this is only for a result that is not complete, as
// tableStop ensures.
std::string stopText(const TableDefinition& definition, const TableResult& result)
{
    std::string text;
    if (result.headerProblem) text = *result.headerProblem + "\r";
    for (const RowProblem& problem : result.problems) text += problemText(definition, problem) + "\r";
    return text + std::string(IncompleteTotals);
}

command::Printout printTable(const TableDefinition& definition, const TableInput& input, bool json)
{
    const TableResult result = definition.compute(input);
    command::Printout printout;
    // The stop is set before the two forms of output part, so JSON and text both carry it, and
    // neither holds back the figures that were computed.
    printout.stop = tableStop(definition, result);
    if (json) {
        printout.json = tableJson(definition, input, result);
        return printout;
    }
    printout.text = writeTsv(tableTsv(definition, input, result));
    for (const std::string& line : totalLines(result)) printout.text += line + '\n';
    return printout;
}

}  // namespace

// The two outcomes are told apart by the variant's type: the rows, or a message as one string. A
// text without filled lines is no problem here and gives an empty list.
std::variant<std::vector<std::vector<std::string>>, std::string> readTableFile(const TableDefinition& definition,
                                                                                  const std::string& path)
{
    sprinkler::FileResult<std::string> text = sprinkler::readDataFileText(path, TableFileLimit);
    if (!text) return "无法读取表格文件：" + path;
    return inputRows(definition, *text);
}

// The functions capture the shared pointer and the field's index, which keeps the definition alive
// for as long as the option exists. The index must lie within the header; it is not checked.
command::InputOption<TableInput> headerOption(const SharedDefinition& definition, std::size_t field)
{
    const HeaderField& header = definition->header[field];
    command::Option option{std::string(header.name), {}, header.kind, valueName(header.kind), header.caption,
                           {}, {}};
    for (const command::Choice& choice : header.choices) option.choices.emplace_back(choice.name, choice.caption);
    return {std::move(option),
            [definition, field](const TableInput&) { return shownDefault(definition->header[field]); },
            [definition, field](TableInput& input, std::string_view value) -> std::optional<std::string> {
                std::variant<std::string, command::UsageProblem> word = headerWord(definition->header[field], value);
                if (const auto* problem = std::get_if<command::UsageProblem>(&word)) return problem->text;
                // Reached only once the word is accepted, so a refused value leaves the input as
                // it was. The header may still be shorter than the definition's: setting field 2
                // of three in an empty header makes three entries, the first two empty.
                input.header.resize(definition->header.size());
                input.header[field] = std::get<std::string>(word);
                return std::nullopt;
            },
            [field](const TableInput& input) { return field < input.header.size() ? input.header[field] : ""; }};
}

std::vector<command::InputOption<TableInput>> headerOptions(const SharedDefinition& definition)
{
    std::vector<command::InputOption<TableInput>> options;
    for (std::size_t field = 0; field < definition->header.size(); ++field)
        options.push_back(headerOption(definition, field));
    return options;
}

std::optional<command::Stop> tableStop(const TableDefinition& definition, const TableResult& result)
{
    if (result.complete()) return std::nullopt;
    return command::Stop{command::Stop::Kind::Message, stopText(definition, result)};
}

// The run shares ownership of the definition, so the command can outlive the caller's pointer.
command::SubCommand tableSubCommand(SharedDefinition definition)
{
    const auto run = [definition](const TableRun& given, const command::Request& request)
        -> std::variant<command::UsageProblem, command::Printout> {
        std::variant<std::vector<std::vector<std::string>>, std::string> rows = readTableFile(*definition, given.file);
        if (const std::string* problem = std::get_if<std::string>(&rows)) {
            command::Printout printout;
            // An unreadable file is reported as the printout's stop, not as a usage problem, and
            // the table is not computed.
            printout.stop = command::Stop{command::Stop::Kind::Message, *problem};
            return printout;
        }
        // The run's state is const, so the rows go into a copy that keeps the header values set by
        // the options.
        TableInput input = given.input;
        input.rows = std::move(std::get<0>(rows));
        input.decimalSeparator = request.decimalSeparator;
        return printTable(*definition, input, request.json);
    };
    TableRun startUp{startUpInput(*definition), {}};
    // Only the header values of the start-up input serve as defaults; its rows would not belong to
    // the file's table.
    startUp.input.rows.clear();
    std::vector<command::InputOption<TableRun>> options;
    for (command::InputOption<TableInput>& option : headerOptions(definition)) options.push_back(runOption(std::move(option)));
    return command::describe(command::FileSubCommand<TableRun>{
        .name = definition->key,
        .summary = definition->summary,
        .startUp = std::move(startUp),
        .options = std::move(options),
        .argument = {{"table", "the rows, tab-separated, one heading line (*.tsv)", "one table file expected"},
                     &TableRun::file},
        .singleDashWords = command::SingleDashWords::LongOptions,
        .jsonDescription = command::JsonOptionDescription,
        .run = run,
    });
}

}  // namespace sections
