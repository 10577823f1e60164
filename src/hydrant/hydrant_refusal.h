#pragma once

// Every case in which the hydrant page refuses to calculate. The jet
// calculation returns the last two; the command finds the others while it
// reads the controls, and turns each into the message of its information box.
namespace hydrant {

enum class HydrantRefusal {
    NoHoseLength,         // the hose-length selector's text names none of its items
    NoHoseDiameter,       // likewise the hose diameter
    NoHoseMaterial,       // likewise the hose material
    NoNozzle,             // likewise the nozzle
    NotANumber,           // the dense-jet length is not a number, or lies beyond the double range
    DenseJetNotPositive,  // Sk <= 0
    DenseJetTooLong,      // beyond the nozzle's test data: the nozzle pressure turns negative
};

}  // namespace hydrant
