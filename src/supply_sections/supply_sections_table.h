#pragma once

#include "sections/section_table.h"

// The table 给水管段水力计算表: the sections of a supply pipe in order from the
// most unfavourable fixture to the building inlet, each given its design
// flow, its size (the smallest whose velocity keeps within the limit, or
// the size the designer fixed), its velocity, gradient and losses, and the
// losses summed into the pressure the building needs at its inlet.
namespace supply_sections {

sections::TableDefinition tableDefinition();

// The header's fields, the rows' cells and the computed figures, in order.
enum HeaderField {
    CategoryField,
    FlushValveField,
    MaterialField,
    LocalLossField,
    ElevationField,
    MeterLossField,
    WorkingPressureField,
    LimitDn20Field,
    LimitDn40Field,
    LimitDn70Field,
    LimitDn80Field,
};
enum InputColumn { NameColumn, FixtureUnitsColumn, FlowColumn, LengthColumn, SizeColumn };
enum ResultColumn {
    FlowResult,
    SizeResult,
    VelocityResult,
    LimitResult,
    GradientResult,
    FrictionLossResult,
    LocalLossResult,
    LossResult,
    RunningLossResult,
};

// The table computed: each row's figures, the running sum of losses, and
// the totals.
sections::TableResult computeSupplySections(const sections::TableInput& input);

}  // namespace supply_sections
