#include "result_report.h"

#include "memory_advice.h"
#include "network_walk.h"
#include "report_number_text.h"

#include "numeric/checked_math.h"
#include "numeric/number_text.h"
#include "numeric/real.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <tuple>

namespace sprinkler {

namespace {

const std::string RuleLine(96, '-');

constexpr std::string_view StandardLine = "按《自动喷水灭火系统设计规范》(GB 50084-2001)中有关规定计算";
constexpr std::string_view UnitsLine =
    "单位：K—特性系数 压力—mH2O 流量—L/s 管长—m 管径—mm 水力坡降—mH2O/m 流速—m/s 损失—mH2O";
constexpr std::string_view HeadingLine =
    "起点 终点 起点压力  K  节点流量 管道流量  管长  当量长度  管径  水力坡降  流速   损失  终点压力";

// Field widths of a segment row, in the order of the headings.
constexpr std::array<int, 13> FieldWidths{4, 4, 10, 4, 9, 9, 8, 8, 8, 8, 8, 6, 8};
constexpr std::size_t RowLength = 94;

void appendLine(std::string& report, std::string_view line)
{
    report += line;
    report += ReportLineEnd;
}

std::string fixed(numeric::Real value)
{
    return numeric::fixedText(value, 1, 2);
}

}  // namespace

std::string SummaryLine(const SprinklerNetwork& network, const SprinklerSolution& solution)
{
    const numeric::Real intensity =
        numeric::checkedMul(numeric::checkedDiv(solution.TotalFlow, network.OperatingArea), 60);
    return "总流量=" + fixed(solution.TotalFlow) + "L/s" + "  作用面积=" + fixed(network.OperatingArea) + "平方米" +
           " 平均喷水强度=" + fixed(intensity) + "L/min.平方米" + "  总入口压力=" + fixed(solution.InletPressure) +
           "m";
}

namespace {

std::string mostUnfavourableNodeText(const SprinklerSolution& solution)
{
    // A network without segments has no most unfavourable node: nothing is named.
    if (!solution.MostUnfavourableNode) return {};
    return numeric::integerText(*solution.MostUnfavourableNode);
}

}  // namespace

void CenterText(std::string& text, int width)
{
    const int difference = width - static_cast<int>(text.size());
    if (difference <= 0) return;
    const int after = difference / 2;
    const int before = difference - after;
    text.insert(0, static_cast<std::size_t>(before), ' ');
    text.append(static_cast<std::size_t>(after), ' ');
}

namespace {

// A row is put together in a buffer of its own and appended at once: a
// report may hold millions of rows. Figures are written straight into their
// centred places, without a text of their own in between.
class RowText {
public:
    // Puts a text centred in its field, as CenterText does.
    void putCentred(std::string_view text, int width)
    {
        const Centring at = centring(static_cast<int>(text.size()), width);
        std::memcpy(blanked() + at.before, text.data(), text.size());
        end_ += at.total;
    }

    // The fixed-point text textWidth:decimals of a figure (a stored double or
    // an extended value), centred in its field.
    template <class Value>
    void putFigure(Value value, int width, int textWidth, int decimals)
    {
        const std::optional<ShortFigure> figure = shortFigure(value, decimals);
        if (!figure) {
            numeric::FixedTextRoom room;
            putCentred(numeric::fixedText(value, textWidth, decimals, room), width);
            return;
        }
        // Blanks on the left up to the text's width come from the field's blanks.
        const int length = std::max(figure->length, textWidth);
        const Centring at = centring(length, width);
        writeShortFigure(*figure, blanked() + at.before + length);
        end_ += at.total;
    }

    void putInteger(std::int32_t value, int width)
    {
        ShortFigure figure;
        figure.negative = value < 0;
        figure.digits = value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(static_cast<std::int64_t>(value))
                                  : static_cast<std::uint64_t>(value);
        figure.length = 1 + (figure.negative ? 1 : 0);
        for (std::uint64_t rest = figure.digits; rest >= 10; rest /= 10) ++figure.length;
        const Centring at = centring(figure.length, width);
        writeShortFigure(figure, blanked() + at.before + figure.length);
        end_ += at.total;
    }

    std::string_view text() const { return {row_.data(), static_cast<std::size_t>(end_ - row_.data())}; }

private:
    struct Centring {
        int before;
        int total;
    };

    // The odd blank goes in front; a text as long as its field or longer
    // has none.
    static Centring centring(int length, int width)
    {
        const int difference = width - length;
        if (difference <= 0) return {0, length};
        return {difference - difference / 2, width};
    }

    // The next field's place, filled with blanks: every field is narrower
    // than that.
    char* blanked()
    {
        std::memset(end_, ' ', FieldBlanks);
        return end_;
    }

    static constexpr std::size_t FieldBlanks = 16;
    static_assert(*std::max_element(FieldWidths.begin(), FieldWidths.end()) <= static_cast<int>(FieldBlanks));

    // Every field fits its room: the widths add up to 94, and no figure is
    // longer than its room.
    std::array<char, FieldWidths.size() * std::tuple_size_v<numeric::FixedTextRoom> + FieldBlanks> row_;
    char* end_ = row_.data();
};

// Gives `sink` each field of a segment's row, in the order of the headings:
// sink.putInteger(value, width) for a whole number, and
// sink.putFigure(value, width, textWidth, decimals) for the fixed-point text
// textWidth:decimals of a figure; each centred in a field of `width`.
template <class Sink>
void segmentFields(const Tjd& segment, Sink& sink)
{
    std::size_t field = 0;
    const auto width = [&] { return FieldWidths[field++]; };
    const auto fixed = [&](auto value) { sink.putFigure(value, width(), 1, 2); };
    sink.putInteger(segment.StartNode, width());
    sink.putInteger(segment.EndNode, width());
    fixed(segment.StartPressure);
    sink.putFigure(segment.SprinklerK, width(), 2, 0);
    fixed(segment.NodeFlow);
    fixed(segment.PipeFlow);
    fixed(segment.PipeLength);
    fixed(segment.EquivalentLength);
    sink.putInteger(segment.NominalDiameter, width());
    fixed(segment.Gradient);
    fixed(segment.Velocity);
    fixed(segment.Loss);
    fixed(static_cast<numeric::Real>(segment.StartPressure) + segment.Loss);
}

void appendSegmentRow(std::string& report, const Tjd& segment)
{
    RowText row;
    segmentFields(segment, row);
    report += row.text();
}

// The fields of a row as texts of their own, without the blanks that centre
// them (a table's cells).
class FieldTexts {
public:
    void putInteger(std::int32_t value, int) { fields_[field_++] = numeric::integerText(value); }
    void putFigure(numeric::Real value, int, int textWidth, int decimals)
    {
        // The sprinkler coefficient's text of width 2 and the scientific form
        // put blanks in front of the figure.
        std::string_view text = reportFixedText(value, textWidth, decimals, room_);
        text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
        fields_[field_++] = std::string(text);
    }
    std::array<std::string, FieldWidths.size()> take() { return std::move(fields_); }

private:
    std::array<std::string, FieldWidths.size()> fields_;
    std::size_t field_ = 0;
    numeric::FixedTextRoom room_;
};

}  // namespace

std::string SegmentRow(const Tjd& segment)
{
    std::string row;
    row.reserve(RowLength);
    appendSegmentRow(row, segment);
    return row;
}

namespace {

// Rows and rule lines of a line and the branch lines below it, each
// appended to `report` and followed by `afterLine()`.
template <class AfterLine>
void appendSegmentRows(const Line& line, std::string& report, AfterLine afterLine)
{
    struct RowWriter : WalkVisitor {
        std::string& report;
        AfterLine& afterLine;
        RowWriter(std::string& out, AfterLine& after) : report(out), afterLine(after) {}
        void leave(const Tjd& segment, const Line&, std::size_t, const Tjd*)
        {
            appendSegmentRow(report, segment);
            report += ReportLineEnd;
            afterLine();
        }
        void leaveLine(const Line&, const Tjd*)
        {
            appendLine(report, RuleLine);
            afterLine();
        }
    };
    walkNetwork(line, SegmentOrder::FirstToLast, RowWriter(report, afterLine));
}

// Forms the report into `out`, calling `afterLine()` after each line.
template <class AfterLine>
void formReport(std::string_view resultFileName, const SprinklerNetwork& network, const SprinklerSolution& solution,
                std::string& out, AfterLine afterLine)
{
    const std::string summary = SummaryLine(network, solution);
    for (const std::string& statement : ReportStatementLines(resultFileName, solution)) {
        appendLine(out, statement);
        appendLine(out, RuleLine);
    }
    appendLine(out, UnitsLine);
    appendLine(out, RuleLine);
    appendLine(out, HeadingLine);
    appendLine(out, RuleLine);
    afterLine();
    appendSegmentRows(network.MainLine, out, afterLine);
    appendLine(out, summary);
    appendLine(out, RuleLine);
}

}  // namespace

std::array<std::string, 13> SegmentFields(const Tjd& segment)
{
    FieldTexts texts;
    segmentFields(segment, texts);
    return texts.take();
}

std::vector<const Tjd*> SegmentsInReportOrder(const Line& line)
{
    struct Collector : WalkVisitor {
        std::vector<const Tjd*>& segments;
        explicit Collector(std::vector<const Tjd*>& out) : segments(out) {}
        void leave(const Tjd& segment, const Line&, std::size_t, const Tjd*) { segments.push_back(&segment); }
    };
    std::vector<const Tjd*> segments;
    segments.reserve(networkSize(line).segments);
    walkNetwork(line, SegmentOrder::FirstToLast, Collector(segments));
    return segments;
}

std::vector<std::string> ReportStatementLines(std::string_view resultFileName, const SprinklerSolution& solution)
{
    return {"结果保存在：" + std::string(resultFileName), std::string(StandardLine),
            "最不利点是：" + mostUnfavourableNodeText(solution)};
}

void WriteSegmentRows(const Line& line, std::string& report)
{
    appendSegmentRows(line, report, [] {});
}

std::string FormReport(std::string_view resultFileName, const SprinklerNetwork& network,
                       const SprinklerSolution& solution)
{
    // Room for every row and every rule line, so that a report of a million
    // rows is never copied while it grows. Rows grow past their 94
    // characters where a figure outgrows its field (node numbers of five
    // digits and more); the room kept for that is never touched otherwise,
    // and untouched memory costs address space only.
    constexpr std::size_t rowRoom = RowLength + 32 + ReportLineEnd.size();
    const NetworkSize size = networkSize(network.MainLine);
    std::string report;
    report.reserve(4096 + resultFileName.size() + size.segments * rowRoom +
                   size.lines * (RuleLine.size() + ReportLineEnd.size()));
    adviseHugePages(report.data(), report.capacity());
    formReport(resultFileName, network, solution, report, [] {});
    return report;
}

void FormReport(std::string_view resultFileName, const SprinklerNetwork& network, const SprinklerSolution& solution,
                const ReportSink& sink)
{
    constexpr std::size_t pieceSize = std::size_t{256} << 10;
    std::string piece;
    piece.reserve(pieceSize + 4096 + resultFileName.size());
    formReport(resultFileName, network, solution, piece, [&] {
        if (piece.size() < pieceSize) return;
        sink(piece);
        piece.clear();
    });
    sink(piece);
}

}  // namespace sprinkler
