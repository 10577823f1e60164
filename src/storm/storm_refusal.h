#pragma once

// Every case in which the storm page refuses to calculate. The calculations
// return the checks of their values; the commands find an unreadable box
// while they read, and turn each refusal into the message of its
// information box.
namespace storm {

enum class StormRefusal {
    NotANumber,               // a box is not a number, or lies beyond the double range
    A1NotPositive,            // A1 <= 0
    CIsZero,                  // C = 0
    NIsZero,                  // n = 0
    DurationIsZero,           // t = 0
    ReturnPeriodNotPositive,  // P <= 0
    AreaNotPositive,          // F <= 0
    RunoffNotPositive,        // psi <= 0
    SlopeNotPositive,         // the sewer slope <= 0
};

}  // namespace storm
