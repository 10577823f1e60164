/*
 * Converts a sprinkler network between its data-file text and the project's JSON, and solves it
 * for the project without going through the page. The check and compute callbacks of projectShare
 * both read their input with storedNetwork, so they reject the same inputs for the same reasons.
 * networkInput splits the text at line feeds and storedNetwork joins it with them, so valid UTF-8
 * text comes back unchanged. No state is held here between calls.
 */
#include "sprinkler_project_share.h"

#include "sprinkler/command/compute_command.h"
#include "sprinkler/files/gbk_codec.h"
#include "sprinkler_sub_commands.h"

namespace sprinkler {

namespace {

constexpr std::string_view DataFileKey = "data-file";
constexpr std::string_view DataKey = "data";
// Line 1 of the report names where it went, as hydrocalc's standard output.
constexpr std::string_view ReportName = "标准输出";

// The piece after the last line feed is kept even when empty: "a\nb\n" gives "a", "b" and "".
// storedNetwork needs that last element to restore the closing line feed. A carriage return stays
// at the end of its line.
std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1)
        lines.emplace_back(text.substr(start, end - start));
    lines.emplace_back(text.substr(start));
    return lines;
}

project::InputProblem wrongType(std::string_view key, std::string_view expected)
{
    return {project::Refusal::Kind::WrongType, std::string(key), "类型不对（应为" + std::string(expected) + "）"};
}

// The report's lines that carry its result: the most unfavourable node, and
// the total flow from the closing line.
std::string keyResultOf(const std::vector<std::string>& lines)
{
    std::string node;
    std::string flow;
    for (const std::string& line : lines) {
        if (line.starts_with("最不利点是：")) node = line;
        // The flow is cut at the first double space; without one, find gives npos and substr keeps
        // the whole line.
        if (line.starts_with("总流量=")) flow = line.substr(0, line.find("  "));
    }
    return flow.empty() ? node : node + "  " + flow;
}

project::CalculationResult compute(const project::Json& input)
{
    project::CalculationResult result;
    std::variant<project::InputProblem, StoredNetwork> network = storedNetwork(input);
    if (const project::InputProblem* problem = std::get_if<project::InputProblem>(&network)) {
        result.stop = command::Stop{command::Stop::Kind::Message, problem->key + "：" + problem->why};
        result.keyResult = project::stopText(*result.stop);
        return result;
    }
    SprinklerComputeInput compute;
    compute.dataText = std::get<StoredNetwork>(std::move(network)).text;
    compute.writeFile = false;
    compute.reportName = std::string(ReportName);
    SprinklerComputeOutcome computed = SprinklerComputeCommand(compute);
    result.stop = computed.outcome.stop;
    // Warnings and figures are filled in even when the run stopped, the report lines only when it
    // succeeded.
    if (!computed.unattached.empty()) result.warnings.push_back(UnattachedBranchesText(computed.unattached));
    result.figures = reportFiguresJson(computed, false);
    if (computed.succeeded()) {
        result.lines = splitLines(withLineFeeds(std::move(computed.report)));
        // A report that ends in a line feed splits into one empty piece too many.
        if (!result.lines.empty() && result.lines.back().empty()) result.lines.pop_back();
    }
    result.keyResult = result.stop ? project::stopText(*result.stop) : keyResultOf(result.lines);
    return result;
}

}  // namespace

project::Json networkInput(const StoredNetwork& network)
{
    std::string text = network.text;
    // When the GBK decoding gives nothing, the text becomes empty and is stored as a single empty
    // line.
    if (!isValidUtf8(text)) text = gbkToUtf8Replacing(text).value_or(std::string());
    project::Json input = project::Json::object();
    input[DataFileKey] = network.dataFile;
    input[DataKey] = splitLines(text);
    return input;
}

std::variant<project::InputProblem, StoredNetwork> storedNetwork(const project::Json& input)
{
    StoredNetwork network;
    if (const auto name = input.find(DataFileKey); name != input.end()) {
        if (!name->is_string()) return wrongType(DataFileKey, "文字");
        network.dataFile = name->get<std::string>();
    }
    // Either key may be missing: its field then stays empty and no problem is returned.
    const auto lines = input.find(DataKey);
    if (lines == input.end()) return network;
    if (!lines->is_array()) return wrongType(DataKey, "文字的数组");
    for (std::size_t index = 0; index < lines->size(); ++index) {
        const project::Json& line = (*lines)[index];
        // The problem names the element by its index from zero, so a number in third place is
        // reported under data[2].
        if (!line.is_string()) return wrongType(std::string(DataKey) + "[" + std::to_string(index) + "]", "文字");
        if (index > 0) network.text += '\n';
        network.text += line.get_ref<const std::string&>();
    }
    return network;
}

project::PageShare projectShare()
{
    return {
        .key = "sprinkler",
        .caption = "自动喷洒",
        .startUpInput = [] { return networkInput({}); },
        .check =
            [](const project::Json& input) -> std::optional<project::InputProblem> {
                std::variant<project::InputProblem, StoredNetwork> network = storedNetwork(input);
                if (auto* problem = std::get_if<project::InputProblem>(&network)) return *problem;
                return std::nullopt;
            },
        .compute = [](const project::Json& input, std::string_view) { return compute(input); },
    };
}

}  // namespace sprinkler
