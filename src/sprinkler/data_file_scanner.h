#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace sprinkler {

// Where a character stands in a data file, counted from 1.
struct TextPosition {
    int line;
    int column;
};

// The lexical rules of a sprinkler data file. A blank is any character with
// a code from 0 to 32 except 26; a word is a run of the other characters. The
// file ends at its physical end or at its first Ctrl-Z (code 26). A line ends
// at CR LF, LF or CR alike, so files written on any system read the same.
class DataFileScanner {
public:
    explicit DataFileScanner(std::string_view fileText);

    // The very next character is the end of the file; nothing is skipped.
    bool atEndOfFile() const;
    // The very next character ends the line: CR, LF, the end of the file,
    // or a blank followed by nothing but blanks up to the end of the file.
    // A blank before a line break inside the file does not: the line goes on.
    bool atLineEnd() const;
    // Consumes the rest of the current line and its line break.
    void skipRestOfLine();
    // Skips blanks and takes the word after them; empty at the end of the file.
    std::string_view nextWord();

    // The offset of a word returned by nextWord, or of the end of the file.
    std::size_t offsetOf(std::string_view word) const;
    std::size_t endOffset() const { return text_.size(); }
    TextPosition positionOf(std::size_t offset) const;

private:
    std::string_view text_;
    std::size_t next_ = 0;
    std::size_t contentEnd_ = 0;  // one past the last character that is not a blank
};

// A real as the data file writes it: an optional sign, digits with an
// optional "." (at least one digit), an optional exponent of E or e, an
// optional sign and digits. Beyond the double range it does not convert; a
// value too small for a double reads as zero.
std::optional<double> parseDataFileReal(std::string_view word);

// A whole decimal number with an optional sign, within 32 bits.
std::optional<std::int32_t> parseDataFileInteger(std::string_view word);

}  // namespace sprinkler
