#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sprinkler {

// The most a data file may hold, in bytes. A network of ten million
// segments shaped like a real layout takes some 200 MB, and in memory about
// eight times that; a larger file, or an endless input such as a device or a
// pipe that never closes, stops the reading with
// DataFileReadError::Kind::TooLarge instead of exhausting the memory.
inline constexpr std::uint64_t DataFileLimit = std::uint64_t{256} << 20;

// The data file could not be opened or read from disk.
class DataFileOpenError : public std::runtime_error {
public:
    explicit DataFileOpenError(const std::filesystem::path& path);
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The reader stopped inside the file: a number that does not convert, a
// segment that the end of the file cuts short, or a file larger than the
// reader may take. Line and column are counted from 1; a line ends at CR LF,
// LF or CR.
class DataFileReadError : public std::runtime_error {
public:
    enum class Kind { NotAReal, NotAnInteger, SegmentCutShort, TooLarge, OutOfRange };

    DataFileReadError(Kind kind, int line, int column, std::string_view text);
    // A file larger than `limit` bytes: the reader stopped at line and column.
    static DataFileReadError tooLarge(int line, int column, std::uint64_t limit);

    Kind kind() const { return kind_; }
    int line() const { return line_; }
    int column() const { return column_; }
    // The characters that did not convert; empty for a segment cut short
    // and for a file too large.
    const std::string& text() const { return text_; }
    // Where the reader stopped, as the user is told: "第3行第12列的“25.0”不是有效的整数".
    std::string where() const;

private:
    DataFileReadError(Kind kind, int line, int column, std::string_view text, std::string message);

    Kind kind_;
    int line_;
    int column_;
    std::string text_;
};

}  // namespace sprinkler
