#pragma once

#include <string>
#include <string_view>

// The report file at the file boundary, for the plain C++ compute command:
// the path in native bytes, the text in UTF-8. It stands in for the file
// boundary's own std::string form and goes once text_files.h offers it.
namespace sprinkler {

bool writeGbkFile(const std::string& path, std::string_view utf8Text);

}  // namespace sprinkler
