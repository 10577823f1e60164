#pragma once

#include "command/outcome.h"

#include <array>
#include <string>
#include <string_view>

// The hydrant page's calculation as a command: the jet flow and the pressure
// needed at the hydrant outlet for the chosen hose, nozzle and dense jet.
namespace hydrant {

// The items of the page's selectors, in the order of their item indexes.
inline constexpr std::array<std::string_view, 2> HoseMaterialItems{"麻织", "衬胶"};
inline constexpr std::array<std::string_view, 3> HoseDiameterItems{"50mm", "65mm", "80mm"};
inline constexpr std::array<std::string_view, 2> HoseLengthItems{"20m", "25m"};
inline constexpr std::array<std::string_view, 4> NozzleItems{"13mm", "16mm", "19mm", "22mm"};

// What the page's controls hold when its button is pressed, as typed. The
// defaults are what they hold once the window's start-up has made its
// selections.
struct HydrantInput {
    // The item a selector stands for; -1, or any index outside its list, when
    // the selector's text names none of its items.
    int hoseMaterial = 0;  // Cbx1: 0 "麻织", 1 "衬胶"
    int hoseDiameter = 1;  // Cbx2: 0 "50mm", 1 "65mm", 2 "80mm"
    int hoseLength = 1;    // Cbx3: 0 "20m", 1 "25m"
    int nozzle = 2;        // Cbx4: 0 "13mm", 1 "16mm", 2 "19mm", 3 "22mm"
    std::string denseJetLength = "12";   // edx1: the dense jet Sk in metres
    std::string decimalSeparator = ".";  // the regional separator edx1 is read with
};

// Button2Click: checks the selectors in the order hose length, hose diameter,
// hose material, nozzle ("请从下拉列表中选择龙带长度" ...), reads the dense
// jet ("错了吧"), checks it ("充实水柱不能小于等于零",
// "充实水柱太大了没有试验数据不能计算") and writes one output, the text of
// Edx2, "流量=5.15(L/s)   消火栓口压力=19.69(m)" with the figures "flow"
// (L/s) and "outletPressure" (m). A stop writes nothing.
command::Outcome HydrantCommand(const HydrantInput& input);

}  // namespace hydrant
