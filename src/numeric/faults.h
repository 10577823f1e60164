#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace numeric {

// Every error that a page handler does not catch itself derives from Fault;
// the handler runner shows its text followed by a full stop.
class Fault : public std::runtime_error {
public:
    explicit Fault(const std::string& text) : std::runtime_error(text) {}
    std::string text() const { return what(); }
};

enum class FloatFaultKind { InvalidOperation, DivisionByZero, Overflow };

// A floating-point operation that has no finite result: the calculation
// stops at that step, never carrying an infinity or not-a-number onwards.
class FloatFault : public Fault {
public:
    explicit FloatFault(FloatFaultKind kind);
    FloatFaultKind kind() const { return kind_; }

private:
    FloatFaultKind kind_;
};

// A box text that is not a number.
class ConversionError : public Fault {
public:
    explicit ConversionError(std::string_view typed);
};

const char* floatFaultText(FloatFaultKind kind);

[[noreturn]] void raise(FloatFaultKind kind);

}  // namespace numeric
