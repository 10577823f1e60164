#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// A JSON value as hydrocalc's --json prints it: the figures of an outcome at
// full precision beside the texts the page shows. Objects keep their keys in
// the order they were set, so the printed figures read in the page's order.
namespace command {

class Json {
public:
    using Array = std::vector<Json>;
    using Object = std::vector<std::pair<std::string, Json>>;

    Json() = default;  // null
    Json(std::nullptr_t) {}
    Json(bool value) : value_(value) {}
    Json(double value) : value_(value) {}
    Json(int value) : value_(static_cast<double>(value)) {}
    Json(std::string value) : value_(std::move(value)) {}
    Json(std::string_view value) : value_(std::string(value)) {}
    Json(const char* value) : value_(std::string(value)) {}

    static Json array() { return Json(Array{}); }
    static Json object() { return Json(Object{}); }

    // An object's member, added at the end or replaced where it stands.
    Json& set(std::string_view key, Json value);
    // An array's next element.
    Json& push(Json value);

    bool isNull() const { return std::holds_alternative<std::monostate>(value_); }
    bool isObject() const { return std::holds_alternative<Object>(value_); }
    const Object& members() const { return std::get<Object>(value_); }

    // The value as JSON text, indented by four blanks a level and ended by a
    // line break. Strings are escaped; a byte that is not part of valid UTF-8
    // is written as U+FFFD, since a JSON text is Unicode. A number is written
    // with the fewest digits that read back as the same double.
    std::string text() const;

private:
    explicit Json(Array value) : value_(std::move(value)) {}
    explicit Json(Object value) : value_(std::move(value)) {}
    void write(std::string& out, int depth) const;

    std::variant<std::monostate, bool, double, std::string, Array, Object> value_;
};

// A string as a JSON string literal, quotes included.
std::string jsonString(std::string_view text);

}  // namespace command
