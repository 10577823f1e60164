#include "sprinkler_sub_commands.h"

#include "sprinkler/command/compute_command.h"
#include "sprinkler/schematic/schematic_drawing.h"
#include "sprinkler/schematic/schematic_layout.h"
#include "sprinkler/files/text_files.h"
#include "sprinkler/command/report_name.h"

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
// written as SVG into the run's outputs.
void writeSchematic(const SolvedSprinklerNetwork& solved, OutputFiles& outputs, const std::string& path,
                    command::Printout& printout)
{
    const SchematicLayout layout = layoutSchematic(solved.network.MainLine, solved.solution.MostUnfavourableNode,
                                                   solved.solution.TotalFlow, solved.solution.InletPressure);
    const std::string svg = schematicSvg(layout);
    const FileResult<std::size_t> file = outputs.open(path);
    if (file && outputs.write(*file, svg)) return;
    printout.stop = command::Stop{command::Stop::Kind::Message,
                                  ReportFileFailureText(path, file ? outputs.failure(*file) : *file.failure())};
}

// An output that is the data file, or the other output, would be replaced
// by what is made from it: refused before anything is read.
std::optional<command::UsageProblem> outputOverInput(const SprinklerRun& run)
{
    const std::optional<std::string> report =
        run.reportFile ? std::optional(withReportExtension(*run.reportFile)) : std::nullopt;
    if (report && sameFile(*report, run.dataFile))
        return command::optionProblem("output", "'" + *report + "' is the data file; the report would replace it");
    if (!run.schematicFile) return std::nullopt;
    if (sameFile(*run.schematicFile, run.dataFile))
        return command::optionProblem("schematic",
                                      "'" + *run.schematicFile + "' is the data file; the diagram would replace it");
    if (report && sameFile(*run.schematicFile, *report))
        return command::optionProblem("schematic", "'" + *run.schematicFile + "' is also the report file");
    return std::nullopt;
}

std::variant<command::UsageProblem, command::Printout> printRun(const SprinklerRun& run,
                                                                const command::Request& request)
{
    if (std::optional<command::UsageProblem> problem = outputOverInput(run)) return *problem;
    // The report and the diagram are put in place together, or neither.
    OutputFiles outputs;
    SprinklerComputeInput input = computeInput(run);
    input.outputs = &outputs;
    SprinklerComputeOutcome computed = SprinklerComputeCommand(input);
    command::Printout printout;
    printout.stop = computed.outcome.stop;
    if (run.schematicFile && computed.succeeded() && computed.solved)
        writeSchematic(*computed.solved, outputs, *run.schematicFile, printout);
    computed.solved.reset();
    if (!printout.stop) {
        if (const std::optional<std::size_t> failed = outputs.commit()) {
            // The report, when there is one, was opened first.
            const bool report = run.reportFile && *failed == 0;
            printout.stop = command::Stop{
                command::Stop::Kind::Message,
                ReportFileFailureText(report ? computed.reportFile : *run.schematicFile, outputs.failure(*failed))};
        }
    }
    const bool succeeded = computed.succeeded() && !printout.stop;
    if (!computed.unattached.empty()) printout.warnings.push_back(UnattachedBranchesText(computed.unattached));
    if (request.json) printout.json = reportFiguresJson(computed, run.reportFile.has_value() && succeeded);
    else if (!run.reportFile && succeeded) printout.text = withLineFeeds(std::move(computed.report));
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
