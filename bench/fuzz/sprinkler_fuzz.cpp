// libFuzzer target: arbitrary bytes as a sprinkler data file, through the
// compute command's work without a window (read, solve, form the report).
// Built and run by run-sprinkler-fuzz.sh in this folder.
#include "sprinkler/data_file_reader.h"
#include "sprinkler/hydraulic_solution.h"
#include "sprinkler/network_walk.h"
#include "sprinkler/report_number_text.h"
#include "sprinkler/result_report.h"

#include "numeric/faults.h"
#include "numeric/number_text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace sprinkler;

// The report's own number texts must be the general fixed-point texts.
void checkFigureTexts(const Line& mainLine)
{
    struct Check : WalkVisitor {
        bool enter(const Tjd& s, const Line&, std::size_t, const Tjd*)
        {
            for (const double figure : {s.StartPressure, s.NodeFlow, s.PipeFlow, s.PipeLength, s.EquivalentLength,
                                        s.Gradient, s.Velocity, s.Loss}) {
                if (reportFixedText(figure, 1, 2) != numeric::fixedText(figure, 1, 2)) __builtin_trap();
            }
            if (reportFixedText(s.SprinklerK, 2, 0) != numeric::fixedText(s.SprinklerK, 2, 0)) __builtin_trap();
            const numeric::Real endPressure = static_cast<numeric::Real>(s.StartPressure) + s.Loss;
            if (reportFixedText(endPressure, 1, 2) != numeric::fixedText(endPressure, 1, 2)) __builtin_trap();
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
