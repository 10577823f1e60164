// libFuzzer target: arbitrary bytes as a sprinkler data file, through the
// compute command's work without a window (read, solve, form the report).
// Built and run by run-sprinkler-fuzz.sh in this folder.
#include "sprinkler/core/data_file_reader.h"
#include "sprinkler/core/hydraulic_solver.h"
#include "sprinkler/core/network_walk.h"
#include "sprinkler/core/report_number_text.h"
#include "sprinkler/core/result_report.h"

#include "numeric/faults.h"
#include "numeric/number_text.h"
#include "tests/numeric/independent_fixed_text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace sprinkler;

// Every figure's text must be the one an independent way to it gives.
void checkText(numeric::Real value, int width, int decimals)
{
    const std::optional<std::string> independent = independent::fixedText(value, width, decimals);
    const std::string general = numeric::fixedText(value, width, decimals);
    if (independent && *independent != general) __builtin_trap();
    numeric::FixedTextRoom room;
    if (reportFixedText(value, width, decimals, room) != general) __builtin_trap();
}

std::string centred(std::string text, int width)
{
    CenterText(text, width);
    return text;
}

// A segment's row must be its fields' general texts, each centred.
void checkRow(const Tjd& s)
{
    const auto fixed = [](numeric::Real value, int width) { return centred(numeric::fixedText(value, 1, 2), width); };
    const std::string general =
        centred(numeric::integerText(s.StartNode), 4) + centred(numeric::integerText(s.EndNode), 4) +
        fixed(s.StartPressure, 10) + centred(numeric::fixedText(s.SprinklerK, 2, 0), 4) + fixed(s.NodeFlow, 9) +
        fixed(s.PipeFlow, 9) + fixed(s.PipeLength, 8) + fixed(s.EquivalentLength, 8) +
        centred(numeric::integerText(s.NominalDiameter), 8) + fixed(s.Gradient, 8) + fixed(s.Velocity, 8) +
        fixed(s.Loss, 6) + fixed(static_cast<numeric::Real>(s.StartPressure) + s.Loss, 8);
    if (SegmentRow(s) != general) __builtin_trap();
}

void checkFigureTexts(const Line& mainLine)
{
    struct Check : WalkVisitor {
        bool enter(const Tjd& s, const Line&, std::size_t, const Tjd*)
        {
            for (const double figure : {s.StartPressure, s.NodeFlow, s.PipeFlow, s.PipeLength, s.EquivalentLength,
                                        s.Gradient, s.Velocity, s.Loss}) {
                checkText(figure, 1, 2);
            }
            checkText(s.SprinklerK, 2, 0);
            checkText(static_cast<numeric::Real>(s.StartPressure) + s.Loss, 1, 2);
            checkRow(s);
            return true;
        }
    };
    walkNetwork(mainLine, SegmentOrder::FirstToLast, Check{});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view fileText(reinterpret_cast<const char*>(data), size);
    SprinklerNetwork network;
    try {
        network = ReadNetworkText(fileText);
    } catch (const DataFileReadError&) {
        return 0;
    } catch (const numeric::FloatFault&) {
        return 0;
    }
    checkFigureTexts(network.MainLine);  // the figures as read
    try {
        const SprinklerSolution solution = SolveNetwork(network);
        checkFigureTexts(network.MainLine);
        const std::string report = FormReport("fuzz.dat", network, solution);
        if (report.size() < 98 || report.compare(report.size() - 98, 98, std::string(96, '-') + "\r\n") != 0)
            __builtin_trap();
    } catch (const numeric::FloatFault&) {
        // no solution for these data, or an operating area of 0
    }
    return 0;
}
