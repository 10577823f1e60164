#pragma once

// The body of command::run, kept apart so that outcome.h reads as the data
// it describes.
#include "numeric/faults.h"

#include <new>

namespace command {

template <class Steps>
Outcome run(Steps&& steps)
{
    Outcome outcome;
    try {
        steps(outcome);
    } catch (const numeric::Fault& fault) {
        outcome.stop = errorStop(fault.text());
    } catch (const std::bad_alloc&) {
        outcome.stop = errorStop("Out of memory");
    }
    return outcome;
}

}  // namespace command
