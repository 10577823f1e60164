#pragma once

#include "storm/sewer_table.h"
#include "storm/storm_refusal.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The storm sewer design table (雨水管渠水力计算表): every section of a
// branching storm sewer, its catchment accumulated from the sections that
// drain into it, its time of concentration grown by the flow times upstream,
// its design flow by the local storm intensity formula, and the smallest
// concrete sewer that carries that flow at the minimum self-cleansing
// velocity, with inverts and depth of cover where elevations are given.
namespace storm_sections {

// The values that hold for every section. The rainfall coefficients are the
// storm page's (its defaults: the Shenzhen formula, a return period of one
// year, a runoff coefficient of 0.5).
struct StormSectionsHeader {
    double A1 = 5.838;
    double C = 0.745;
    double b = 0;
    double n = 0.442;
    double P = 1;    // return period, years
    double psi = 0.5;  // runoff coefficient
    double inletTime = 10;       // t1: ground collection time, minutes
    double flowTimeFactor = 1;   // factor on the summed pipe flow times
    double minVelocity = 0.75;   // m/s at full bore
    // The smallest slope the designer allows for each size, 300 to 1000 mm, in
    // per mille: a 300 mm storm sewer at 3 per mille (the usual code minimum
    // for concrete pipe), the larger sizes at the slope that gives them about
    // the same self-cleansing velocity. The designer's values, to be checked
    // against the local code.
    std::array<double, storm::SewerSizes> minSlope{3.0, 2.0, 1.5, 1.2, 1.0, 0.8, 0.7, 0.6};
    double minCover = 0.7;  // m of cover over the pipe's crown (under a road)
};

// The grid's input columns, in order: one section a row.
enum class Column {
    Name,         // 管段: the section's name, unique
    Area,         // 本段汇水面积 (ha): the catchment the section itself collects
    Upstream,     // 上游管段: names of the sections draining into it; empty for the row above, "-" for none
    Length,       // 管长 (m)
    Slope,        // 坡度 (per mille), or empty for the smallest that serves
    FixedSize,    // 指定管径 (mm), or empty for the smallest that serves
    GroundUpper,  // 地面标高 at the upper end (m), optional
    GroundLower,  // 地面标高 at the lower end (m), optional
    UpperInvert,  // 起点管内底标高 (m): the head of a sewer, or a drop typed in; optional
};
inline constexpr int InputColumns = 9;

// A section as typed: one text a column, blanks allowed around numbers.
using SectionCells = std::array<std::string, InputColumns>;

// Why a section cannot be computed; the row keeps its texts and the rest of
// the table is computed without it (and without the sections below it).
enum class RowRefusal {
    MissingCell,          // a required cell is empty
    NotANumber,           // a cell is not a number
    NegativeValue,        // a negative area or length
    LengthNotPositive,    // a length of zero
    SlopeNotPositive,     // a typed slope of zero or below
    UnknownSize,          // a fixed size that is not one of the sewer sizes
    DuplicateName,        // a name an earlier row already has
    UnknownUpstream,      // an upstream name that no row has
    UpstreamLoop,         // the section drains, through others, into itself
    UpstreamTaken,        // an upstream section already drains into another row
    UpstreamNotComputed,  // an upstream section could not be computed
    CalculationFault,     // the rainfall formula has no finite value here
};

struct RowProblem {
    RowRefusal refusal;
    Column column;
    std::string detail;  // the name, text or fault concerned, where there is one
};

// What is worth the designer's eye in a section that was computed.
enum class SectionMark {
    NoSizeCarries,         // no sewer size carries the flow at this slope: size left empty
    OverCapacity,          // the fixed size does not carry the flow
    BelowMinimumVelocity,  // the fixed size runs slower than the minimum
    SlopeBelowMinimum,     // the slope is flatter than the size's minimum
    SmallerThanUpstream,   // the fixed size is smaller than a sewer draining into it
    CoverBelowMinimum,     // the cover at an end is less than the minimum
};

struct Profile {
    double upperInvert;  // m
    double lowerInvert;  // m
    std::optional<double> groundUpper;  // m, as typed
    std::optional<double> groundLower;
    std::optional<double> upperCover;  // m over the crown, where the ground is given
    std::optional<double> lowerCover;
};

struct SectionResult {
    std::optional<RowProblem> problem;  // set: nothing below is computed
    std::vector<SectionMark> marks;
    std::string name;              // as typed, without blanks around it
    std::optional<double> ownArea;  // ha, as typed, where the row could be read
    double length = 0;             // m, as typed
    double area = 0;               // F: accumulated catchment, ha
    double upstreamFlowTime = 0;   // longest sum of flow times above, minutes
    double concentrationTime = 0;  // t = t1 + factor x upstream flow time, minutes
    double intensity = 0;          // q, L/(s ha)
    double flow = 0;               // Q = psi q F, L/s
    std::optional<int> diameter;   // mm; empty where no size carries the flow
    double slope = 0;              // per mille, typed or found
    bool slopeFound = false;       // the slope was left empty and found here
    double velocity = 0;           // m/s at full bore
    double capacity = 0;           // L/s at full bore
    double flowTime = 0;           // L / (60 v), minutes
    std::optional<Profile> profile;

    bool computed() const { return !problem && diameter.has_value(); }
};

// One row of the grid: an empty row (every cell blank) is no section.
struct SectionRow {
    int row;  // zero-based row of the grid
    SectionResult result;
};

struct StormSectionsTotals {
    // Over the sections computed: a refused one is left out of the totals.
    double area = 0;    // ha: their own catchments
    double length = 0;  // m
    std::vector<int> outlets;  // rows of the sections that drain into no other, in grid order
    int refusedRows = 0;
    int unsizedRows = 0;  // computed, but no size carries the flow
    bool complete() const { return refusedRows == 0 && unsizedRows == 0; }
};

struct StormSectionsTable {
    std::vector<SectionRow> rows;  // every section, in grid order
    StormSectionsTotals totals;
};

// Which header value fails its check, in the order they are checked.
enum class HeaderRefusal {
    InletTimeNotPositive,
    Rainfall,              // the storm page's own checks of A1, C, n, P and psi
    RainfallFault,         // the intensity formula has no finite value at t1 (t1 + b <= 0)
    FactorNotPositive,
    MinVelocityNegative,
    MinSlopeNotPositive,
    MinCoverNegative,
};
struct HeaderProblem {
    HeaderRefusal refusal;
    storm::StormRefusal rainfall{};  // which of the storm page's checks, for Rainfall
    std::string faultText;           // the fault, for RainfallFault
};

// The header's first failing check, or nothing.
std::optional<HeaderProblem> checkHeader(const StormSectionsHeader& header);

// The table for a header that passes checkHeader. Never throws for any
// cells: every fault is a row's problem.
StormSectionsTable computeStormSections(const StormSectionsHeader& header, const std::vector<SectionCells>& cells,
                                        std::string_view decimalSeparator = ".");

}  // namespace storm_sections
