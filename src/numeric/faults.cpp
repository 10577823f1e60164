/*
 * Gives each kind of floating-point fault its message and throws it as a FloatFault, which carries
 * both.
 */
#include "faults.h"

namespace numeric {

const char* floatFaultText(FloatFaultKind kind)
{
    switch (kind) {
    case FloatFaultKind::InvalidOperation: return "Invalid floating point operation";
    case FloatFaultKind::DivisionByZero: return "Floating point division by zero";
    case FloatFaultKind::Overflow: return "Floating point overflow";
    }
    // Reached only by a value outside the enumerators.
    return "Invalid floating point operation";
}

FloatFault::FloatFault(FloatFaultKind kind) : Fault(floatFaultText(kind)), kind_(kind) {}

// Quotes the text unchanged: 12a gives "'12a' is not a valid floating point value".
ConversionError::ConversionError(std::string_view typed)
    : Fault("'" + std::string(typed) + "' is not a valid floating point value")
{
}

void raise(FloatFaultKind kind)
{
    throw FloatFault(kind);
}

}  // namespace numeric
