#pragma once

#include "storm/sewer_table.h"

#include <array>
#include <optional>

// Choosing a storm sewer's size and slope from the full-bore capacity table
// of the storm page.
namespace storm_sections {

struct SizingRules {
    double minVelocity;                                 // m/s
    std::array<double, storm::SewerSizes> minSlope;     // per mille, 300 to 1000 mm
};

struct SewerDemand {
    double flow;                       // Q, L/s
    std::optional<double> slope;       // per mille as typed; empty: find the smallest that serves
    std::optional<int> fixedSize;      // index into the sewer sizes, as typed
    int smallestSize = 0;              // index: no smaller than the sewers draining into it
};

struct SewerChoice {
    std::optional<int> size;  // index into the sewer sizes; empty where none carries the flow
    double slope;             // per mille
    double velocity = 0;      // m/s at full bore
    double capacity = 0;      // L/s at full bore
    bool overCapacity = false;
    bool belowMinimumVelocity = false;
    bool slopeBelowMinimum = false;
};

// The sewers under one set of rules, the figures that hold for every
// section (each size's flattest slope and its full bore there) worked once.
class SewerSizing {
public:
    explicit SewerSizing(const SizingRules& rules);

    // The sewer that carries the demand, by these rules:
    // - a typed slope and no fixed size: the smallest size whose capacity at
    //   that slope carries the flow with at least the minimum velocity, and for
    //   which the slope is not flatter than its minimum; none where no size does;
    // - no slope and no fixed size: the smallest size that carries the flow at
    //   its own minimum slope (raised where needed to reach the minimum
    //   velocity), at that slope; 1000 mm at the slope that carries the flow
    //   where even it does not;
    // - a fixed size: that size, at the typed slope or at the smallest slope
    //   that carries the flow with the minimum velocity, flagged where it falls
    //   short.
    // A found slope is rounded up to 0.01 per mille, so the slope shown is the
    // slope computed.
    SewerChoice choose(const SewerDemand& demand) const;

    struct Prepared {
        SizingRules rules;
        storm::SewerTable reference;  // at 1 per mille
        std::array<double, storm::SewerSizes> flattest;  // per mille
        std::array<storm::SewerTable, storm::SewerSizes> atFlattest;
    };

private:
    Prepared prepared_;
};

// The index of a diameter in mm among the sewer sizes, or nothing.
std::optional<int> sewerSizeIndex(double diameter);
int sewerDiameter(int sizeIndex);

}  // namespace storm_sections
