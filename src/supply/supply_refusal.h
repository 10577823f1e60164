#pragma once

namespace supply {

// Why the supply calculation gives no result. The calculations return these
// codes; the supply command turns each into the page's message.
enum class SupplyRefusal {
    NotANumber,        // a box text that is not a number
    NoCategory,        // the flow is to come from fixture units, but no building category is chosen
    ZeroFixtureUnits,  // zero fixture units need no flow
    ZeroFlow,          // a zero flow needs no table
};

}  // namespace supply
