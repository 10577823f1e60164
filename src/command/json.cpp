#include "json.h"

#include <cmath>

namespace command {

namespace {

// Doubles beyond 2^53 are no longer all whole, and an integer JSON number
// beyond it would read back as a different double in some readers.
constexpr double LargestExactWhole = 9007199254740992.0;

// A figure that happens to be whole (an operating area of 160 m2) is
// written as the integer it is; negative zero stays a double, so its sign
// survives.
void writeWholeFiguresAsIntegers(Json& value)
{
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) <= LargestExactWhole &&
            !(number == 0 && std::signbit(number)))
            value = static_cast<std::int64_t>(number);
        return;
    }
    if (value.is_structured()) {
        for (Json& element : value) writeWholeFiguresAsIntegers(element);
    }
}

}  // namespace

std::string jsonText(Json value, int indent)
{
    writeWholeFiguresAsIntegers(value);
    std::string text = value.dump(indent, ' ', false, Json::error_handler_t::replace);
    text += '\n';
    return text;
}

}  // namespace command
