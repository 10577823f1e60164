#pragma once

#include "sections/section_table.h"

// The table 雨水管渠水力计算表: every section of a branching storm sewer, its
// catchment and time of concentration accumulated from the sections that
// drain into it, its design flow by the storm page's intensity formula, and
// the smallest concrete sewer (with its slope) that carries it at the
// minimum velocity, with inverts and cover where elevations are typed.
namespace storm_sections {

sections::TableDefinition tableDefinition();

// The header's fields, the rows' cells and the computed figures, in order.
enum HeaderField {
    A1Field,
    CField,
    BField,
    NField,
    ReturnPeriodField,
    RunoffField,
    InletTimeField,
    FlowTimeFactorField,
    MinVelocityField,
    MinSlope300Field,  // and one for each size up to 1000 mm
    MinCoverField = MinSlope300Field + 8,
};
enum ResultColumn {
    AreaResult,
    UpstreamTimeResult,
    ConcentrationTimeResult,
    IntensityResult,
    FlowResult,
    DiameterResult,
    SlopeResult,
    VelocityResult,
    CapacityResult,
    FlowTimeResult,
    UpperInvertResult,
    LowerInvertResult,
    UpperCoverResult,
    LowerCoverResult,
};

// The table computed from the header's texts and the rows' cells.
sections::TableResult computeStormSectionsTable(const sections::TableInput& input);

}  // namespace storm_sections
