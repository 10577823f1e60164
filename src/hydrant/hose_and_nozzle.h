#pragma once

#include <array>

// The hose and nozzle data of the hydrant page, indexed by the item indexes
// of its four selectors.
namespace hydrant {

inline constexpr int HoseMaterials = 2;  // unlined woven, rubber-lined
inline constexpr int HoseDiameters = 3;  // 50, 65, 80 mm
inline constexpr int HoseLengths = 2;    // 20, 25 m
inline constexpr int Nozzles = 4;        // 13, 16, 19, 22 mm

// The hose's friction coefficient A: the loss in metres is A x L x q^2 with
// L in metres and q in L/s. Stored material by material, read at
// material x 3 + diameter.
inline constexpr std::array<double, HoseMaterials * HoseDiameters> HoseResistance{
    0.01501, 0.0043, 0.0015,    // unlined woven
    0.00677, 0.00172, 0.00075,  // rubber-lined
};

// Hose length L in metres.
inline constexpr std::array<double, HoseLengths> HoseLength{20.0, 25.0};

// The nozzle's flow characteristic coefficient B: q^2 = B x Hq with q in
// L/s and Hq in metres.
inline constexpr std::array<double, Nozzles> NozzleFlowCoefficient{0.346, 0.793, 1.577, 2.836};

// Nozzle bore d in millimetres.
inline constexpr std::array<double, Nozzles> NozzleBore{13.0, 16.0, 19.0, 22.0};

}  // namespace hydrant
