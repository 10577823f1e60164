#pragma once

#include "drain_pipes.h"

namespace drainage {

struct PartialFlow {
    double velocity;  // mean velocity V, m/s
    double capacity;  // Q, L/s
    // The wetted segment the capacity was worked from, for showing it.
    double theta;            // half-angle of the wetted arc (up to half full) or of the dry arc, rad
    double area;             // A, m²
    double perimeter;        // P, m
    double hydraulicRadius;  // R = A/P, m
};

// Velocity and capacity of a gravity drain running partly full, by Manning's
// formula on the exact circular segment of the water at fullness h/D.
// Valid fullness is 0 < h/D <= 1: beyond 1 or below 0 the segment's angle is
// an invalid operation, and at 0 the hydraulic radius is 0/0. A negative
// slope is an invalid operation too; a slope of 0 gives no flow.
PartialFlow PartialFlowCapacity(const DrainPipe& pipe, double slope, double fullness);

}  // namespace drainage
