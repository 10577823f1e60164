#pragma once

#include "hydraulic_solver.h"
#include "network_model.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sprinkler {

inline constexpr std::string_view ReportLineEnd = "\r\n";

// Centres a text in a field of the given width; the odd blank of an odd
// difference goes in front. A text as long as the width or longer stays as
// it is: it is never cut.
void CenterText(std::string& text, int width);

// The thirteen centred fields of a segment's row, without the line end.
std::string SegmentRow(const Tjd& segment);

// The thirteen fields of a segment's row as the report writes them, without
// the blanks that centre them.
std::array<std::string, 13> SegmentFields(const Tjd& segment);

// The segments of a line and of all branch lines below it in the order of
// the report's rows.
std::vector<const Tjd*> SegmentsInReportOrder(const Line& line);

// The statement lines above the report's column headings: where the result
// is kept, the code it is calculated by, the most unfavourable node.
std::vector<std::string> ReportStatementLines(std::string_view resultFileName, const SprinklerSolution& solution);

// The report's summary line. Throws numeric::FloatFault for an operating
// area of 0, which leaves the average intensity undefined.
std::string SummaryLine(const SprinklerNetwork& network, const SprinklerSolution& solution);

// Appends the rows of a line and of all branch lines below it: each branch
// line's block of rows, closed by its own rule line, stands directly before
// the row of the segment at whose start node it joins; a rule line closes
// the line's rows.
void WriteSegmentRows(const Line& line, std::string& report);

// The whole result report, in UTF-8 with CR LF line ends; the file holds it
// in GBK. Throws numeric::FloatFault for an operating area of 0, which
// leaves the average intensity undefined.
std::string FormReport(std::string_view resultFileName, const SprinklerNetwork& network,
                       const SprinklerSolution& solution);

// Receives a report a piece at a time, in order; every piece ends at the
// end of a line. `ascii` tells that the piece holds ASCII alone (the rows,
// the rule lines), which GBK writes as it stands.
using ReportSink = std::function<void(std::string_view piece, bool ascii)>;

// The same report handed over in pieces of about 256 KB, so that a
// report of millions of rows is never held whole. The average intensity is
// formed before the first piece: for an operating area of 0 the sink
// receives nothing.
void FormReport(std::string_view resultFileName, const SprinklerNetwork& network, const SprinklerSolution& solution,
                const ReportSink& sink);

}  // namespace sprinkler
