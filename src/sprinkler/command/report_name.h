#pragma once

#include <string>

// The name of the sprinkler report file, as the save dialog and hydrocalc's
// -o give it, in native path bytes.
namespace sprinkler {

// The name with ".dat" added when it has no extension. A name has an
// extension when, of the characters that can end a name part, the last one
// is a dot: a name ending in a dot has one, and a dot in a folder name makes
// none. The slash counts with the backslash and the colon, since dialogs and
// command lines give paths with slashes.
std::string withReportExtension(std::string name);

// The name as the report's first line shows it after "结果保存在：": in the
// system's own separators, and as UTF-8 text, each byte that is not part of
// valid UTF-8, and each control character (a line feed, a tab), shown as
// U+FFFD. On Windows, without the dots and blanks that end it, which Windows
// drops from the name of the file it writes.
std::string shownReportName(const std::string& name);

}  // namespace sprinkler
