#include "sprinkler_sub_commands.h"

#include "sprinkler/command/compute_command.h"
#include "sprinkler/schematic/schematic_drawing.h"
#include "sprinkler/schematic/schematic_layout.h"
#include "sprinkler/files/text_files.h"

#include <algorithm>

namespace sprinkler {

namespace {

using command::Json;

// Line 1 of a report printed on standard output names it so.
constexpr std::string_view StandardOutputName = "标准输出";

struct SprinklerRun {
    std::string dataFile;
    std::optional<std::string> reportFile;  // none: the report goes to standard output
    std::optional<std::string> schematicFile;  // the calculation diagram as SVG, when asked for
};

SprinklerComputeInput computeInput(const SprinklerRun& run)
{
    SprinklerComputeInput input;
    input.dataFile = run.dataFile;
    input.writeFile = run.reportFile.has_value();
    input.reportName = run.reportFile.value_or(std::string(StandardOutputName));
    input.keepNetwork = run.schematicFile.has_value();
    // A report written to a file is not printed: it goes to the file as it
    // is formed.
    input.keepReport = !run.reportFile.has_value();
    return input;
}



// The calculation diagram the workspace draws, laid out by the same code,
// written as SVG; false when the file cannot be written.
bool writeSchematic(const SolvedSprinklerNetwork& solved, const std::string& path)
{
    const SchematicLayout layout = layoutSchematic(solved.network.MainLine, solved.solution.MostUnfavourableNode,
                                                   solved.solution.TotalFlow, solved.solution.InletPressure);
    return static_cast<bool>(writeUtf8File(path, schematicSvg(layout)));
}

command::Printout printRun(const SprinklerRun& run, const command::Request& request)
{
    SprinklerComputeOutcome computed = SprinklerComputeCommand(computeInput(run));
    command::Printout printout;
    printout.stop = computed.outcome.stop;
    if (run.schematicFile && computed.succeeded() && computed.solved &&
        !writeSchematic(*computed.solved, *run.schematicFile)) {
        printout.stop = command::Stop{command::Stop::Kind::Message, SprinklerMessageText(SprinklerMessage::ReportFileFailure)};
    }
    computed.solved.reset();
    if (!computed.unattached.empty()) printout.warnings.push_back(UnattachedBranchesText(computed.unattached));
    if (request.json) printout.json = reportFiguresJson(computed, run.reportFile.has_value());
    else if (!run.reportFile && computed.succeeded()) printout.text = withLineFeeds(std::move(computed.report));
    return printout;
}

}  // namespace

// The report's CR LF line ends as line feeds, in one pass over the text in
// place, however long the report.
std::string withLineFeeds(std::string report)
{
    auto kept = report.begin();
    for (auto at = report.begin(); at != report.end(); ++at) {
        if (*at == '\r' && std::next(at) != report.end() && *std::next(at) == '\n') continue;
        *kept++ = *at;
    }
    report.erase(kept, report.end());
    return report;
}

// {"report": the file written or null, "mostUnfavourableNode": ..., "totalFlow": ...,
//  "operatingArea": ..., "averageIntensity": ..., "inletPressure": ...,
//  "unattachedBranches": [{"line": ..., "junctionNode": ...}]}
Json reportFiguresJson(const SprinklerComputeOutcome& computed, bool reportWritten)
{
    Json json = Json::object();
    const bool written = reportWritten && computed.succeeded();
    json["report"] = written ? Json(computed.reportFile) : Json();
    if (const std::optional<ReportFigures>& figures = computed.figures) {
        json["mostUnfavourableNode"] = figures->mostUnfavourableNode ? Json(*figures->mostUnfavourableNode) : Json();
        json["totalFlow"] = figures->totalFlow;
        json["operatingArea"] = figures->operatingArea;
        json["averageIntensity"] = figures->averageIntensity;
        json["inletPressure"] = figures->inletPressure;
    }
    // Known once the network is read, whether or not the report then is.
    if (!computed.figures && computed.unattached.empty()) return json;
    Json& unattached = json["unattachedBranches"] = Json::array();
    for (const UnattachedBranch& branch : computed.unattached) {
        Json entry = Json::object();
        entry["line"] = branch.line;
        entry["junctionNode"] = branch.junctionNode;
        unattached.push_back(std::move(entry));
    }
    return json;
}

command::SubCommands subCommands()
{
    command::SubCommands described;
    described.push_back(command::describe<SprinklerRun>({
        .name = "sprinkler",
        .summary = "自动喷洒: read, solve and report a sprinkler network data file",
        .startUp = SprinklerRun{},
        .options = {command::fileOption("output", "o", "report",
                                        "write the report to this file as the page does (GBK, CR LF; \".dat\" added "
                                        "to a name without extension; an existing file is replaced) [default: print "
                                        "it to standard output in UTF-8]",
                                        &SprinklerRun::reportFile),
                     command::fileOption("schematic", "", "svg",
                                         "also write the calculation diagram of the solved network to this SVG file, "
                                         "as the network workspace draws it",
                                         &SprinklerRun::schematicFile)},
        .argument = {{"datafile", "the network data file (*.txt)", "one data file expected"}, &SprinklerRun::dataFile},
        .singleDashWords = command::SingleDashWords::CompactedShortOptions,
        .jsonDescription = "print the report's figures as a JSON object instead of the report",
        .run = printRun,
    }));
    return described;
}

}  // namespace sprinkler
