#pragma once

#include "storm_refusal.h"

#include "command/outcome.h"

#include <array>
#include <string>
#include <string_view>

// The storm page's two calculations as commands: the design rainfall
// intensity and storm flow, and the full-bore capacity table of the sewers.
namespace storm {

// The sewer grid's headings as the window's start-up writes them: the
// quantities down column 0 and the diameters along row 0.
inline constexpr std::array<std::string_view, 3> SewerRowHeadings{"管径(mm)", "流量(l/s)", "流速(m/s)"};
inline constexpr std::array<std::string_view, 8> SewerDiameters{"300", "400", "500", "600", "700", "800", "900", "1000"};

// The information box's text of each refusal ("A1不能小于等于0", ...).
std::string_view refusalMessage(StormRefusal refusal);

// What the boxes of the rainfall group hold when its button is pressed, as
// typed; the defaults are the texts the window is created with.
struct StormRainfallInput {
    std::string A1 = "5.838";  // Edy1: coefficient of the intensity formula
    std::string C = "0.745";   // Edy2: coefficient of the return-period term
    std::string b = "0";       // Edy3: minutes added to the duration
    std::string n = "0.442";   // Edy4: exponent of the duration term
    std::string t = "10";      // Edy5: rainfall duration, minutes
    std::string P = "1";       // Edy6: return period, years
    std::string F = "1.0";     // Edy7: catchment area, ha
    std::string psi = "0.5";   // Edy8: runoff coefficient
    std::string decimalSeparator = ".";  // the regional separator the boxes are read with
};

// Button3Click: reads Edy1 to Edy8 in order ("错了吧" for the first that is
// not a number), checks A1, C, n, t, P, F and psi ("A1不能小于等于0" ...),
// and writes one output, the seven lines of Memo2, with the figures
// "duration", "returnPeriod", "area", "runoff" (the values read), "intensity"
// (q, L/(s ha)) and "flow" (Q, L/s). A stop writes nothing.
command::Outcome StormRainfallCommand(const StormRainfallInput& input);

// What the slope box of the sewer group holds when its button is pressed.
struct StormSewerInput {
    std::string slope = "3";             // Edy9: slope in per mille
    std::string decimalSeparator = ".";  // the regional separator the box is read with
};

// Button5Click: reads the slope ("错了吧"), checks it ("坡度不能小于等于0"),
// and writes the cells of StringGrid2 from 300 mm (column 1) to 1000 mm
// (column 8), each column's row 1 (the capacity, figures "diameter" in mm and
// "flow" in L/s) before its row 2 (the velocity, figures "diameter" and
// "velocity" in m/s). A stop writes nothing.
command::Outcome StormSewerCommand(const StormSewerInput& input);

}  // namespace storm
