#pragma once

#include <array>
#include <string_view>

namespace supply {

inline constexpr int SizesPerMaterial = 9;

// One pipe material of the supply page's hydraulic table. The friction
// gradient of a size is Coefficient x (q/1000)^FlowExponent /
// (d/1000)^DiameterExponent x multiplier, in Pa per metre, with the flow in
// m³/s and the calculation diameter in m.
struct SupplyPipeMaterial {
    std::string_view selector;  // object name of the radio button that selects it
    std::string_view caption;
    std::array<std::string_view, SizesPerMaterial> SizeLabels;
    std::array<double, SizesPerMaterial> CalcDiameters;  // mm, strictly increasing
    std::array<double, SizesPerMaterial> Multipliers;
    double Coefficient;
    double FlowExponent;
    double DiameterExponent;
    bool LowVelocityCorrection;
};

inline constexpr std::array<double, SizesPerMaterial> NoMultipliers{1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
inline constexpr std::array<std::string_view, SizesPerMaterial> SteelSizeLabels{
    "DN25", "DN32", "DN40", "DN50", "DN70", "DN80", "DN100", "DN125", "DN150"};
inline constexpr std::array<std::string_view, SizesPerMaterial> PlasticSizeLabels{
    "de20", "de25", "de32", "de40", "de50", "de63", "de75", "de90", "de110"};

// In the order in which the supply page tests its material selectors.
//
// The coefficients give the gradient in Pa/m for a flow in m³/s and a
// diameter in m: a pipe code's gradient in mH2O/m times 10 000 Pa per mH2O.
// - Steel, 17.36: Shevelev's 0.00107 v²/d^1.3 mH2O/m written for the flow
//   (v = 4Q/(pi d²)), about 0.001736 Q²/d^5.3. The sprinkler solver uses
//   this same formula in mH2O/m, with the coefficient 0.001736.
// - Plastics: 0.000915 Q^1.774/d^4.774 mH2O/m for UPVC (9.15), and each
//   material's own coefficient of that formula for the others.
inline constexpr std::array<SupplyPipeMaterial, 6> SupplyPipeCatalogue{{
    {"Rbjg", "水煤气钢管", SteelSizeLabels,
     {26, 34.75, 40, 52, 67, 79.5, 105, 130, 155}, NoMultipliers, 17.36, 2.0, 5.3, true},
    {"Rbjupvc", "UPVC给水管", PlasticSizeLabels,
     {16, 22, 29, 36, 46, 58, 70, 84, 103}, NoMultipliers, 9.15, 1.774, 4.774, false},
    {"Rbjpap", "铝塑复合管", {"de12", "de14", "de16", "de20", "de25", "de32", "de40", "de50", "de63"},
     {8.3, 10.3, 12.1, 15.7, 19.7, 25.5, 32.2, 41.3, 52.2},
     {1.3, 1.2, 1.08, 1.07, 0.9, 0.65, 1.0, 1.0, 1.0}, 8.9731, 1.774, 4.774, false},
    {"Rbjppr", "PPR给水管", PlasticSizeLabels,
     {15.6, 20.4, 26.2, 33.0, 41.4, 52.2, 62.2, 74.8, 91.6}, NoMultipliers, 8.9696, 1.774, 4.774, false},
    {"Rbjgcs", "衬塑钢管", SteelSizeLabels,
     {24, 32.8, 38, 50, 65, 76.5, 102, 128, 151}, NoMultipliers, 8.502, 1.774, 4.774, false},
    {"Rbjgts", "涂塑钢管", SteelSizeLabels,
     {26, 34.8, 40, 52, 67, 79.5, 105, 131, 155}, NoMultipliers, 8.502, 1.774, 4.774, false},
}};

inline constexpr int PlasticLinedSteel = 4;  // the material selected when the window opens

// Steel nominal sizes in mm (70, not 65), paired by position with the
// calculation diameters of water-and-gas steel pipe.
inline constexpr std::array<int, SizesPerMaterial> SteelNominalSizes{25, 32, 40, 50, 70, 80, 100, 125, 150};

// The calculation diameter in mm of a steel pipe of the given nominal size;
// a size not in the table is used as the diameter itself.
double SteelCalcDiameter(int nominalSize);

}  // namespace supply
