#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace sprinkler {

// Where a character stands in a data file, counted from 1.
struct TextPosition {
    int line;
    int column;
};

// Where the bytes of a data file come from, a piece at a time.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads at most `room` bytes into `into`; 0 only at the end of the
    // input. Throws when the input cannot be read.
    virtual std::size_t read(char* into, std::size_t room) = 0;
};

// The lexical rules of a sprinkler data file. A blank is any character with
// a code from 0 to 32 except 26; a word is a run of the other characters. The
// file ends at its physical end or at its first Ctrl-Z (code 26). A line ends
// at CR LF, LF or CR alike, so files written on any system read the same.
//
// A scanner reads either a text held whole in memory or a byte source in
// pieces of a megabyte, holding no more than the word it is on and the piece
// around it, so that an endless input costs bounded memory; it stops with
// DataFileReadError::Kind::TooLarge once more than the given number of bytes
// has come from the source.
class DataFileScanner {
public:
    explicit DataFileScanner(std::string_view fileText);
    DataFileScanner(ByteSource& source, std::uint64_t maxBytes);

    // The very next character is the end of the file; nothing is skipped.
    bool atEndOfFile();
    // The very next character ends the line: CR, LF, the end of the file,
    // or a blank followed by nothing but blanks up to the end of the file
    // (those blanks are then consumed). A blank before further words does
    // not: the line goes on.
    bool atLineEnd();
    // Consumes the rest of the current line and its line break.
    void skipRestOfLine();
    // Skips blanks and takes the word after them; empty at the end of the
    // file. The word stays valid until the next call that moves on.
    std::string_view nextWord();
    // The last word was longer than any number can sensibly be and was cut
    // short: a megabyte. Only a streamed input cuts words.
    bool wordCutShort() const { return wordCut_; }

    // Where the last word from nextWord starts, or for an empty word where
    // the scanner stands. Positions are asked for in the order of the file.
    TextPosition positionOf(std::string_view word);

private:
    bool refill(const char* keepFrom);
    void readMore();
    void countLinesTo(const char* at);
    TextPosition positionAt(const char* at);
    [[noreturn]] void failTooLarge();

    ByteSource* source_ = nullptr;
    std::uint64_t maxBytes_ = 0;
    std::uint64_t bytesRead_ = 0;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;

    // The part of the file at hand: [begin_, end_), `begin_` standing for
    // the file offset `base_`.
    const char* begin_ = nullptr;
    const char* next_ = nullptr;
    const char* end_ = nullptr;
    std::uint64_t base_ = 0;
    bool ended_ = false;  // nothing follows end_: the source is spent or a Ctrl-Z was met
    bool wordCut_ = false;

    // Line breaks counted so far, up to the file offset countedTo_.
    std::uint64_t countedTo_ = 0;
    std::uint64_t lineStart_ = 0;
    int line_ = 1;
    bool afterCr_ = false;
};

// A real as the data file writes it: an optional sign, digits with an
// optional "." (at least one digit), an optional exponent of E or e, an
// optional sign and digits. Beyond the double range it does not convert; a
// value too small for a double reads as zero.
std::optional<double> parseDataFileReal(std::string_view word);

// A whole decimal number with an optional sign, within 32 bits.
std::optional<std::int32_t> parseDataFileInteger(std::string_view word);

}  // namespace sprinkler
