#pragma once

#include <nlohmann/json.hpp>

#include <string>

// A JSON value as hydrocalc's --json prints it and the project file holds
// it: the figures of an outcome at full precision beside the texts the page
// shows. Objects keep their keys in the order they were set, so the printed
// figures read in the page's order and a saved file keeps its keys where
// they stood.
namespace command {

using Json = nlohmann::ordered_json;

// The value as JSON text, indented by `indent` blanks a level and ended by
// a line break. Strings are escaped; a byte that is not part of valid UTF-8
// is written as U+FFFD, since a JSON text is Unicode. A number is written
// so that it reads back as the same double, and a whole number without a
// fraction ("160", not "160.0").
std::string jsonText(Json value, int indent = 4);

}  // namespace command
