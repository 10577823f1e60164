#pragma once

#include "network_model.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sprinkler {

// The data file could not be opened or read from disk.
class DataFileOpenError : public std::runtime_error {
public:
    explicit DataFileOpenError(const std::filesystem::path& path);
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The reader stopped inside the file: a number that does not convert, or a
// segment that the end of the file cuts short. Line and column are counted
// from 1; a line ends at CR LF, LF or CR.
class DataFileReadError : public std::runtime_error {
public:
    enum class Kind { NotAReal, NotAnInteger, SegmentCutShort };

    DataFileReadError(Kind kind, int line, int column, std::string_view text);

    Kind kind() const { return kind_; }
    int line() const { return line_; }
    int column() const { return column_; }
    // The characters that did not convert; empty for a segment cut short.
    const std::string& text() const { return text_; }
    // Where the reader stopped, as the user is told: "第3行第12列的“25.0”不是有效的整数".
    std::string where() const;

private:
    Kind kind_;
    int line_;
    int column_;
    std::string text_;
};

// Reads a network from the text of a data file: the required pressure and
// the operating area, the rest of their line ignored; then the main line and
// the branch lines, each a first start node followed by five numbers per
// segment (sprinkler K, nominal diameter, pipe length, equivalent length, end
// node). Branch lines are attached as they are read; one that finds no
// junction is discarded. Throws DataFileReadError, or numeric::FloatFault
// for lengths whose sum lies beyond the double range.
SprinklerNetwork ReadNetworkText(std::string_view fileText);

// Reads the data file at `path`. Throws DataFileOpenError or DataFileReadError.
SprinklerNetwork ReadNetwork(const std::filesystem::path& path);

}  // namespace sprinkler
