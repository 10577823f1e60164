#pragma once

#include <QString>

#include <optional>
#include <string_view>

namespace sprinkler {

// Writes a UTF-8 text to `path` in GBK, through a temporary file that
// replaces the earlier file only once the whole text is written: the earlier
// file is replaced whole or left as it was. False when anything fails.
bool writeGbkFile(const QString& path, std::string_view utf8Text);

// The text of a GBK file; nothing when it cannot be read.
std::optional<QString> readGbkFile(const QString& path);

// The text of a data file: decoded as UTF-8 when it is valid UTF-8,
// otherwise as GBK; nothing when it cannot be read.
std::optional<QString> readDataFileText(const QString& path);

}  // namespace sprinkler
