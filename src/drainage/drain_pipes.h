#pragma once

#include <array>
#include <optional>
#include <string_view>

// The drain pipes that the drainage page offers: two materials in six
// nominal sizes, with their bores, roughness and preset slope and fullness.
namespace drainage {

inline constexpr int DrainMaterials = 2;  // 0 plastic, 1 cast iron
inline constexpr int DrainSizes = 6;      // DN50, DN75, DN100, DN125, DN150, DN200

// Inner diameter in mm, read at material x 6 + size.
inline constexpr std::array<double, DrainMaterials * DrainSizes> DrainPipeBore{
    46.0, 70.4, 103.6, 118.6, 152.0, 190.0,  // 塑料管
    51.0, 75.0, 100.0, 125.0, 150.0, 200.0,  // 铸铁管
};

// Manning's roughness n by material, in s/m^(1/3): plastic, cast iron.
inline constexpr std::array<double, DrainMaterials> DrainRoughness{0.009, 0.013};

// The slope a size presets, in m/m, as the text written into the slope box.
inline constexpr std::array<std::string_view, DrainSizes> DrainDefaultSlope{"0.035", "0.025", "0.020",
                                                                            "0.015", "0.010", "0.008"};

// The fullness h/D (water depth over diameter) a size presets: half full up
// to DN125, 0.6 from DN150 on.
inline constexpr std::array<std::string_view, DrainSizes> DrainDefaultFullness{"0.5", "0.5", "0.5",
                                                                               "0.5", "0.6", "0.6"};

struct DrainPipe {
    double bore;       // inner diameter, mm
    double roughness;  // Manning's n
};

// The pipe of a material and size index, or nothing while an index names no
// item of the tables (the selectors start with nothing chosen).
std::optional<DrainPipe> SelectedDrainPipe(int material, int size);

}  // namespace drainage
