#include "json.h"

#include "utf8_text.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace command {

namespace {

void appendEscaped(std::string& out, char32_t code)
{
    switch (code) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: break;
    }
    // Other control characters, and the line and paragraph separators that
    // JavaScript reads as line ends, are written as \u escapes.
    if (code < 0x20 || code == 0x7F || code == 0x2028 || code == 0x2029) {
        static constexpr char Hex[] = "0123456789abcdef";
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) out += Hex[(code >> shift) & 0xF];
        return;
    }
    appendUtf8(out, code);
}

void appendNumber(std::string& out, double value)
{
    // The calculations never give an infinity or not-a-number; JSON has no
    // spelling for them, so they could only be null.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char digits[32];
    const std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

void indent(std::string& out, int depth)
{
    out.append(static_cast<std::size_t>(depth) * 4, ' ');
}

}  // namespace

std::string jsonString(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    std::size_t position = 0;
    while (position < text.size()) {
        if (const std::optional<Utf8Character> character = decodeUtf8(text, position)) {
            appendEscaped(out, character->code);
            position = character->next;
        } else {
            appendUtf8(out, 0xFFFD);
            ++position;
        }
    }
    out += '"';
    return out;
}

Json& Json::set(std::string_view key, Json value)
{
    Object& object = std::get<Object>(value_);
    for (auto& [name, member] : object) {
        if (name == key) {
            member = std::move(value);
            return member;
        }
    }
    object.emplace_back(std::string(key), std::move(value));
    return object.back().second;
}

Json& Json::push(Json value)
{
    Array& array = std::get<Array>(value_);
    array.push_back(std::move(value));
    return array.back();
}

std::string Json::text() const
{
    std::string out;
    write(out, 0);
    out += '\n';
    return out;
}

void Json::write(std::string& out, int depth) const
{
    if (std::holds_alternative<std::monostate>(value_)) {
        out += "null";
    } else if (const bool* flag = std::get_if<bool>(&value_)) {
        out += *flag ? "true" : "false";
    } else if (const double* number = std::get_if<double>(&value_)) {
        appendNumber(out, *number);
    } else if (const std::string* string = std::get_if<std::string>(&value_)) {
        out += jsonString(*string);
    } else if (const Array* array = std::get_if<Array>(&value_)) {
        if (array->empty()) {
            out += "[]";
            return;
        }
        out += "[\n";
        for (std::size_t i = 0; i < array->size(); ++i) {
            indent(out, depth + 1);
            (*array)[i].write(out, depth + 1);
            out += i + 1 < array->size() ? ",\n" : "\n";
        }
        indent(out, depth);
        out += ']';
    } else {
        const Object& object = std::get<Object>(value_);
        if (object.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        for (std::size_t i = 0; i < object.size(); ++i) {
            indent(out, depth + 1);
            out += jsonString(object[i].first);
            out += ": ";
            object[i].second.write(out, depth + 1);
            out += i + 1 < object.size() ? ",\n" : "\n";
        }
        indent(out, depth);
        out += '}';
    }
}

}  // namespace command
