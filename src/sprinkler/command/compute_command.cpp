#include "compute_command.h"

#include "sprinkler/core/data_file_reader.h"
#include "sprinkler/core/hydraulic_solver.h"
#include "sprinkler/files/report_file.h"
#include "sprinkler/schematic/data_file_source.h"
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
enum class Text {
    DataFileFailure,
    ReportFileFailure,
    UnattachedHeading,
    UnattachedLine,
    UnattachedNode,
    MoreUnattached,
    Branches,
    NoOperatingArea,
    CannotCreate,
    NotARegularFile,
    CannotWrite,
    Interrupted,
    RequiredPressure,
    SegmentAtLine,
    SegmentNodes,
    SegmentOf,
    Diameter,
    NoFlow,
    NegativeLength,
    NegativePressure,
    OutOfRange,
};
constexpr std::string_view Texts[] = {
    "请仔细检查原数据文件是否有误",
    "请检查输出文件是否有误",
    "以下支管未能连接到管网，计算中已忽略：",
    "第",
    "行：连接节点 ",
    "……另有",
    "条支管",
    "原因：数据文件的作用面积为0或过小，无法计算平均喷水强度",
    "：无法创建（文件夹不存在、名称无效或没有权限）",
    "：不是普通文件（文件夹、设备或管道），未写入",
    "：无法写入（文件夹不存在、没有权限、文件只读或磁盘已满），没有改动任何文件",
    "：写入被中断，没有改动任何文件",
    "数据文件开头：最不利点所需压力须大于0（空文件读作0）",
    "行，",
    "节点",
    "的管段：",
    "管径须大于0",
    "起点没有喷头，也没有支管在此接入，管段没有流量",
    "管长与当量长度之和为负",
    "损失大于压力，压力降到0以下",
    "数值过大或过小，超出计算范围",
};

std::string text(Text which)
{
    return std::string(Texts[static_cast<int>(which)]);
}

using SolvedNetwork = SolvedSprinklerNetwork;

// The data-file line where a segment with these nodes is written first, or
// 0 when the text cannot be read again or holds no such segment.
int lineOfSegment(const SprinklerComputeInput& input, const SolutionFault::Segment& segment)
{
    std::optional<std::string> read;
    if (!input.dataText) {
        // Read once more, a regular file only: a FIFO gave what it held the
        // first time.
        std::error_code error;
        if (!std::filesystem::is_regular_file(nativePath(input.dataFile), error)) return 0;
        FileResult<std::string> text = readDataFileText(input.dataFile);
        if (!text) return 0;
        read = std::move(*text);
    }
    const DataFileSource source = scanDataFile(input.dataText ? *input.dataText : *read);
    for (const DataSegment& written : source.segments) {
        if (written.startNode == segment.startNode && written.endNode == segment.endNode)
            return source.tokens[written.firstToken].line;
    }
    return 0;
}

// The second line of the data-file message: what in the data allows no
// solution, and where it is written.
std::string whereSolutionFailed(const SprinklerComputeInput& input, const SolutionFault& fault)
{
    using Cause = SolutionFault::Cause;
    if (fault.cause() == Cause::RequiredPressure) return text(Text::RequiredPressure);
    Text why = Text::OutOfRange;
    switch (fault.cause()) {
    case Cause::Diameter: why = Text::Diameter; break;
    case Cause::NoFlow: why = Text::NoFlow; break;
    case Cause::NegativeLength: why = Text::NegativeLength; break;
    case Cause::NegativePressure: why = Text::NegativePressure; break;
    default: break;
    }
    const std::optional<SolutionFault::Segment>& segment = fault.segment();
    if (!segment) return text(why);
    std::string where;
    if (const int line = lineOfSegment(input, *segment); line > 0)
        where = text(Text::UnattachedLine) + std::to_string(line) + text(Text::SegmentAtLine);
    return where + text(Text::SegmentNodes) + std::to_string(segment->startNode) + "→" +
           std::to_string(segment->endNode) + text(Text::SegmentOf) + text(why);
}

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
    } catch (const SolutionFault& fault) {
        // Without a data file chosen there is nothing to point at.
        if (input.dataText || !input.dataFile.empty())
            outcome.message(text(Text::DataFileFailure) + '\r' + whereSolutionFailed(input, fault));
        else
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
        outcome.message(text(Text::ReportFileFailure) + '\r' + text(Text::NoOperatingArea));
        return false;
    }
}

// Forms the report straight into its file, a piece at a time: for a report
// nobody shows. An operating area of 0 ends with the report-file message
// before the file is touched.
void streamReport(const SolvedNetwork& solved, OutputFiles* outputs, command::Outcome& outcome,
                  SprinklerComputeOutcome& result)
{
    std::optional<FileFailure> failure;
    try {
        result.figures = figuresOf(solved);
        const std::string shownName = shownReportName(result.reportFile);
        if (outputs) {
            const FileResult<std::size_t> file = outputs->open(result.reportFile);
            if (file && writeReportFile(*outputs, *file, shownName, solved.network, solved.solution)) return;
            failure = file ? outputs->failure(*file) : *file.failure();
        } else {
            const FileResult<std::uint64_t> written =
                writeReportFile(result.reportFile, shownName, solved.network, solved.solution);
            if (written) return;
            failure = written.failure();
        }
    } catch (const numeric::FloatFault&) {
        result.figures.reset();
        outcome.message(text(Text::ReportFileFailure) + '\r' + text(Text::NoOperatingArea));
        return;
    }
    result.figures.reset();
    outcome.message(ReportFileFailureText(result.reportFile, *failure));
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
        outcome.message(text(Text::ReportFileFailure) + '\r' + text(Text::NoOperatingArea));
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
        streamReport(*solved, input.outputs, outcome, result);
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
    if (!input.writeFile) return;
    if (const FileResult<std::uint64_t> written = writeGbkFile(result.reportFile, result.report); !written) {
        result.report.clear();
        result.figures.reset();
        result.solved.reset();
        outcome.message(ReportFileFailureText(result.reportFile, *written.failure()));
    }
}

}  // namespace

std::string ReportFileFailureText(const std::string& file, FileFailure failure)
{
    Text why = Text::CannotWrite;
    switch (failure) {
    case FileFailure::CannotOpen: why = Text::CannotCreate; break;
    case FileFailure::NotARegularFile: why = Text::NotARegularFile; break;
    case FileFailure::Interrupted: why = Text::Interrupted; break;
    default: break;
    }
    return text(Text::ReportFileFailure) + '\r' + shownReportName(file) + text(why);
}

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
