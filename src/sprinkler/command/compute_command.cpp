#include "compute_command.h"

#include "sprinkler/core/data_file_reader.h"
#include "sprinkler/core/hydraulic_solver.h"
#include "sprinkler/files/report_file.h"
#include "report_name.h"
#include "sprinkler/core/result_report.h"
#include "sprinkler/files/text_files.h"

#include "numeric/checked_math.h"
#include "numeric/faults.h"

#include <filesystem>
#include <string_view>
#include <utility>

namespace sprinkler {

namespace {

// The page's messages and texts, in one table.
enum class Text { DataFileFailure, ReportFileFailure, UnattachedHeading, UnattachedLine, UnattachedNode, MoreUnattached, Branches };
constexpr std::string_view Texts[] = {
    "请仔细检查原数据文件是否有误",
    "请检查输出文件是否有误",
    "以下支管未能连接到管网，计算中已忽略：",
    "第",
    "行：连接节点 ",
    "……另有",
    "条支管",
};

std::string text(Text which)
{
    return std::string(Texts[static_cast<int>(which)]);
}

using SolvedNetwork = SolvedSprinklerNetwork;

// Reads and solves the data file, or stops on the data-file message: a file
// that cannot be opened, a number that cannot be read (the message says
// where), or data that allow no solution.
std::optional<SolvedNetwork> solveDataFile(const SprinklerComputeInput& input, command::Outcome& outcome,
                                           SprinklerComputeOutcome& result)
{
    SolvedNetwork solved;
    try {
        if (input.dataText)
            solved.network = ReadNetworkText(*input.dataText);
        else if (!input.dataFile.empty())
            solved.network = ReadNetwork(nativePath(input.dataFile));
        solved.solution = SolveNetwork(solved.network);
        return solved;
    } catch (const DataFileReadError& failure) {
        outcome.message(text(Text::DataFileFailure) + '\r' + failure.where());
        result.readFailure = SprinklerComputeOutcome::ReadFailure{failure.line(), failure.column(), failure.text().size()};
    } catch (const DataFileOpenError&) {
        outcome.message(text(Text::DataFileFailure));
    } catch (const numeric::FloatFault&) {
        outcome.message(text(Text::DataFileFailure));
    }
    return std::nullopt;
}

// The report's name, or nothing when the user cancels the dialog.
std::optional<std::string> reportNameFor(const SprinklerComputeInput& input)
{
    if (!input.writeFile) return input.reportName;
    std::optional<std::string> chosen = input.chooseReportName ? input.chooseReportName() : input.reportName;
    if (!chosen) return std::nullopt;
    return withReportExtension(std::move(*chosen));
}

ReportFigures figuresOf(const SolvedNetwork& solved)
{
    const SprinklerSolution& solution = solved.solution;
    ReportFigures figures;
    figures.mostUnfavourableNode = solution.MostUnfavourableNode;
    figures.totalFlow = solution.TotalFlow;
    figures.operatingArea = solved.network.OperatingArea;
    // As the summary line forms it: L/s per m2, times 60 s/min.
    figures.averageIntensity = numeric::toDouble(
        numeric::checkedMul(numeric::checkedDiv(solution.TotalFlow, solved.network.OperatingArea), 60));
    figures.inletPressure = solution.InletPressure;
    return figures;
}

// Forms the whole report and its figures before any file is touched; an
// operating area of 0 leaves the average intensity undefined and ends with
// the report-file message.
bool formReport(const SolvedNetwork& solved, command::Outcome& outcome, SprinklerComputeOutcome& result)
{
    try {
        result.report = FormReport(shownReportName(result.reportFile), solved.network, solved.solution);
        result.figures = figuresOf(solved);
        return true;
    } catch (const numeric::FloatFault&) {
        result.report.clear();
        outcome.message(text(Text::ReportFileFailure));
        return false;
    }
}

// Forms the report straight into its file, a piece at a time: for a report
// nobody shows. An operating area of 0 ends with the report-file message
// before the file is touched.
void streamReport(const SolvedNetwork& solved, command::Outcome& outcome, SprinklerComputeOutcome& result)
{
    try {
        result.figures = figuresOf(solved);
        if (writeReportFile(result.reportFile, shownReportName(result.reportFile), solved.network, solved.solution))
            return;
    } catch (const numeric::FloatFault&) {
    }
    result.figures.reset();
    outcome.message(text(Text::ReportFileFailure));
}

// The figures alone, for a reader of the solved network (the calculation
// book): no report is formed. An operating area of 0 leaves the average
// intensity undefined and ends with the report-file message, as forming the
// report would.
bool formFigures(const SolvedNetwork& solved, command::Outcome& outcome, SprinklerComputeOutcome& result)
{
    try {
        result.figures = figuresOf(solved);
        return true;
    } catch (const numeric::FloatFault&) {
        outcome.message(text(Text::ReportFileFailure));
        return false;
    }
}

void computeSteps(const SprinklerComputeInput& input, command::Outcome& outcome, SprinklerComputeOutcome& result)
{
    // The network lives for these steps only.
    std::optional<SolvedNetwork> solved = solveDataFile(input, outcome, result);
    if (!solved) return;
    result.unattached = std::move(solved->network.UnattachedBranches);

    std::optional<std::string> name = reportNameFor(input);
    if (!name) {
        result.cancelled = true;
        return;
    }
    result.reportFile = std::move(*name);

    if (input.writeFile && !input.keepReport) {
        streamReport(*solved, outcome, result);
        if (input.keepNetwork && !outcome.stop) result.solved = std::make_shared<const SolvedNetwork>(std::move(*solved));
        return;
    }
    if (!input.writeFile && !input.keepReport) {
        if (formFigures(*solved, outcome, result) && input.keepNetwork)
            result.solved = std::make_shared<const SolvedNetwork>(std::move(*solved));
        return;
    }
    if (!formReport(*solved, outcome, result)) return;
    if (input.keepNetwork) result.solved = std::make_shared<const SolvedNetwork>(std::move(*solved));
    solved.reset();
    if (input.writeFile && !writeGbkFile(result.reportFile, result.report)) {
        result.report.clear();
        result.figures.reset();
        result.solved.reset();
        outcome.message(text(Text::ReportFileFailure));
    }
}

}  // namespace

std::string SprinklerMessageText(SprinklerMessage message)
{
    return text(message == SprinklerMessage::DataFileFailure ? Text::DataFileFailure : Text::ReportFileFailure);
}

SprinklerComputeOutcome SprinklerComputeCommand(const SprinklerComputeInput& input)
{
    SprinklerComputeOutcome result;
    result.outcome = command::run([&](command::Outcome& outcome) { computeSteps(input, outcome, result); });
    // The general error report (out of memory) may end the steps anywhere:
    // nothing formed is kept then.
    if (result.outcome.stoppedByError()) {
        result.report.clear();
        result.figures.reset();
        result.solved.reset();
    }
    return result;
}

std::string UnattachedBranchesText(const std::vector<UnattachedBranch>& unattached, std::size_t shownAtMost)
{
    if (unattached.empty()) return {};
    std::string listed = text(Text::UnattachedHeading);
    const std::size_t shown = std::min(unattached.size(), shownAtMost);
    for (std::size_t i = 0; i < shown; ++i) {
        listed += '\r' + text(Text::UnattachedLine) + std::to_string(unattached[i].line) + text(Text::UnattachedNode) +
                  std::to_string(unattached[i].junctionNode);
    }
    if (shown < unattached.size())
        listed += '\r' + text(Text::MoreUnattached) + std::to_string(unattached.size() - shown) + text(Text::Branches);
    return listed;
}

}  // namespace sprinkler
