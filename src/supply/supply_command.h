#pragma once

#include "pipe_catalogue.h"

#include "command/outcome.h"

#include <string>

namespace supply {

// What the supply page's controls hold, as typed. The defaults are what the
// controls hold once the window has opened: 100 fixture units of a hostel
// (category 9, "集合宿舍、旅馆、招待所、宾馆") without self-closing flush
// valves, the flow box's own "1.34" and plastic-lined steel pipe.
struct SupplyInput {
    bool byFixtureUnits = true;        // CheckBox1 根据当量数计算流量
    int category = 9;                  // Cbj1 item index into BuildingCategories; -1 when none is chosen
    std::string fixtureUnits = "100";  // Edj1 当量数
    bool flushValve = false;           // CheckBox2 自闭式大便器冲洗阀
    std::string flow = "1.34";         // Edj2 流量(L/s)
    int material = PlasticLinedSteel;  // the checked selector's entry in SupplyPipeCatalogue, 0 to 5
    std::string decimalSeparator = ".";  // the regional one; an empty text counts as "."
};

// The supply page's compute command (Button1Click): clears rows 1 to 9 of
// StringGrid1, computes the design flow from the fixture units into Edj2
// when asked to, reads Edj2 back, writes the caption of Label2 and fills the
// table row by row. Outputs, in the order written:
//   ClearRow StringGrid1, rows 1 to 9;
//   Text Edj2, figure "flow" (only when computed from the fixture units;
//        written with the regional decimal separator, so it reads back as shown);
//   Text Label2, figure "flow" (the flow the table is computed for);
//   for each row 1 to 9: Cell StringGrid1 column 0 (size label), column 1
//        (figure "velocity", m/s), column 2 (figure "gradient", Pa/m).
// Stops with the page's message ("错了吧", "零当量不用计算", "零流量不用计算")
// or with the general error text of a fault; the outputs before it stay.
// A category that names no building category is refused with "错了吧", and
// only when the flow is computed from the fixture units. A material outside
// the catalogue throws std::out_of_range before anything is written.
command::Outcome SupplyCommand(const SupplyInput& input);

}  // namespace supply
