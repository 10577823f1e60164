#pragma once

#include "command/outcome.h"

#include <array>
#include <string>
#include <string_view>

namespace drainage {

// The items of the page's selectors, in the order of their item indexes.
inline constexpr std::array<std::string_view, 2> DrainMaterialItems{"塑料管", "铸铁管"};
inline constexpr std::array<std::string_view, 6> DrainSizeItems{"DN50", "DN75", "DN100", "DN125", "DN150", "DN200"};

// What the drainage page's controls hold, as typed. The defaults are what the
// controls hold once the window has opened: "塑料管" DN100 with the form's
// slope "0.020" and fullness "0.5".
struct DrainageInput {
    std::string alpha = "1.5";             // edw1 系数a
    std::string fixtureUnits = "24";       // edw2 总当量数Np
    std::string largestDischarge = "1.5";  // Edw3 qmax(L/s)
    int material = 0;                      // Cbw1 item index: 0 塑料管, 1 铸铁管; -1 when none is chosen
    int size = 2;                          // Cbw2 item index: 0 DN50 ... 5 DN200; -1 when none is chosen
    std::string slope = "0.020";           // Edw4 管坡
    std::string fullness = "0.5";          // edw5 h/D
    std::string decimalSeparator = ".";    // the regional one; an empty text counts as "."
};

// The drainage page's compute command (Button4Click). Outputs, in the order
// written:
//   Text Edw6 "Q=…L/s", figure "designFlow" (L/s);
//   Text Edw7 "" (emptied), then "Q=…L/s  " (figure "capacity", L/s), then
//        "Q=…L/s  V=…m/s  h/D=" and the fullness as typed (figures
//        "capacity", "velocity" in m/s, and the "slope" and "fullness" used).
// Nothing is guarded: a text that is not a number or a fault stops it with
// the general error text, the outputs before it kept. While the material or
// the size names no pipe (nothing chosen yet), only Edw6 is written.
command::Outcome DrainageCommand(const DrainageInput& input);

// What picking a size in Cbw2 does (Cbw2Change): presets the slope and the
// fullness of that size. Outputs: Text Edw4 (figure "slope"), Text edw5
// (figure "fullness"). An index that names no size writes nothing.
command::Outcome DrainageSizePreset(int sizeIndex);

}  // namespace drainage
