#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "numeric/real.h"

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

// The magnitude of a plain real of fewer than 16 digits in all, `digits`
// read as one whole number with `fractionDigits` of them after the point.
// Fewer than 16 digits make a whole number below 2^53, which converts
// exactly (as a signed number, in one instruction), and a power of ten up
// to 10^15 is exact too: their quotient is the correctly rounded value, the
// same as the general conversion gives.
inline double plainRealValue(std::uint64_t digits, std::size_t fractionDigits)
{
    return static_cast<double>(static_cast<std::int64_t>(digits)) /
           static_cast<double>(numeric::PowersOfTen[fractionDigits]);
}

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
    static constexpr char CtrlZ = 26;  // ends the file where it stands

    explicit DataFileScanner(std::string_view fileText);
    DataFileScanner(ByteSource& source, std::uint64_t maxBytes);

    // The very next character is the end of the file; nothing is skipped.
    bool atEndOfFile();
    // The very next character ends the line: CR, LF, the end of the file,
    // or a blank followed by nothing but blanks up to the end of the file
    // (those blanks are then consumed). A blank before further words does
    // not: the line goes on.
    bool atLineEnd()
    {
        // Settled here unless the blanks run to the edge of the text at hand.
        if (next_ < end_) {
            const char c = *next_;
            if (!isBlankCode(c)) return false;
            if (c == '\r' || c == '\n') return true;
            const char* at = next_ + 1;
            while (at < end_ && isBlankCode(*at)) ++at;
            if (at < end_) {
                next_ = at;
                return false;
            }
        }
        return atLineEndBeyondBlanks();
    }
    // Consumes the rest of the current line and its line break.
    void skipRestOfLine();
    // Skips blanks and takes the word after them; empty at the end of the
    // file. The word stays valid until the next call that moves on. A word
    // that ends inside the text at hand is taken inline; the rest of the
    // work happens at the edge of a piece of a streamed file.
    std::string_view nextWord()
    {
        wordCut_ = false;
        const char* at = next_;
        while (at < end_ && isBlankCode(*at)) ++at;
        next_ = at;
        if (at == end_) return nextWordBeyondPiece();
        while (at < end_ && !isBlankCode(*at)) ++at;
        if (at == end_ && !ended_) return nextWordBeyondPiece();
        const char* const start = next_;
        next_ = at;
        return {start, static_cast<std::size_t>(at - start)};
    }
    // The next word taken as a number, in one pass over its characters,
    // where it is written plainly and ends inside the text at hand: an
    // integer of an optional minus sign and one to nine digits; a real of an
    // optional minus sign and one to fifteen digits, with or without a
    // decimal point before, among or after them. Such a word always converts, to the value that
    // parseDataFileInteger or parseDataFileReal gives it. Any other word is
    // left where it stands, for nextWord, and false returned.
    //
    // The blank that ends the word is passed as well when another number
    // follows, whose blanks are skipped anyway; not before a test for the
    // end of the line, which looks at the very next character.
    enum class Then { NextNumber, LineEndTest };
    [[gnu::always_inline]] bool takePlainInteger(std::int32_t& value, Then then)
    {
        const char* at = skippedBlanks();
        const bool negative = at < end_ && *at == '-';
        at += negative;
        const char* const digitsStart = at;
        std::uint64_t magnitude = 0;
        at = digitRun(at, magnitude);
        const auto digits = at - digitsStart;
        if (digits == 0 || digits > 9 || !endsPlainWord(at)) return false;
        const auto whole = static_cast<std::int32_t>(magnitude);
        value = negative ? -whole : whole;
        taken(at, then);
        return true;
    }
    // `word`, where given, takes the word of the real.
    [[gnu::always_inline]] bool takePlainReal(double& value, Then then, std::string_view* word = nullptr)
    {
        const char* at = skippedBlanks();
        const char* const start = at;
        const bool negative = at < end_ && *at == '-';
        at += negative;
        std::uint64_t digits = 0;
        const char* const integerStart = at;
        at = digitRun(at, digits);
        auto figures = at - integerStart;
        std::size_t fractionDigits = 0;
        if (at < end_ && *at == '.') {
            const char* const fractionStart = ++at;
            at = digitRun(at, digits);
            fractionDigits = static_cast<std::size_t>(at - fractionStart);
            figures += at - fractionStart;
        }
        if (figures == 0 || figures > 15 || !endsPlainWord(at)) return false;
        // As parseDataFileReal forms it; a whole number is its own quotient
        // by one, and fewer than 16 digits convert exactly as a signed number.
        const double whole = static_cast<double>(static_cast<std::int64_t>(digits));
        const double magnitude = fractionDigits == 0 ? whole : quotient(digits, fractionDigits);
        value = negative ? -magnitude : magnitude;
        if (word) *word = {start, static_cast<std::size_t>(at - start)};
        taken(at, then);
        return true;
    }

    // The last word was longer than any number can sensibly be and was cut
    // short: a megabyte. Only a streamed input cuts words.
    bool wordCutShort() const { return wordCut_; }

    // Where the last word from nextWord starts, or for an empty word where
    // the scanner stands. Positions are asked for in the order of the file.
    TextPosition positionOf(std::string_view word);

private:
    static bool isBlankCode(char c) { return static_cast<unsigned char>(c) <= 32 && c != CtrlZ; }

    // Where the next word starts, or end_; the blanks before it are left
    // unconsumed.
    const char* skippedBlanks() const
    {
        const char* at = next_;
        while (at < end_ && isBlankCode(*at)) ++at;
        return at;
    }
    // Digits over a power of ten, the last quotient kept: the figures of a
    // data file repeat from segment to segment (the equivalent length of the
    // same fitting, a pipe length of the same standard), and a division
    // takes longer than the rest of a number's conversion.
    double quotient(std::uint64_t digits, std::size_t fractionDigits)
    {
        if (digits != lastQuotient_.digits || fractionDigits != lastQuotient_.fractionDigits) {
            lastQuotient_ = {digits, fractionDigits, plainRealValue(digits, fractionDigits)};
        }
        return lastQuotient_.value;
    }
    // A plain number's word ends with a blank; at the edge of the text at
    // hand, it may go on in the next piece.
    bool endsPlainWord(const char* at) const { return at < end_ && isBlankCode(*at); }
    void taken(const char* end, Then then) { next_ = then == Then::NextNumber ? end + 1 : end; }
    // The run of digits from `at`: where it ends. `value` takes them on,
    // exactly while it has fewer than twenty digits in all.
    const char* digitRun(const char* at, std::uint64_t& value) const
    {
        for (; at < end_; ++at) {
            const unsigned digit = static_cast<unsigned char>(*at) - unsigned{'0'};
            if (digit > 9) break;
            value = value * 10 + digit;
        }
        return at;
    }

    std::string_view nextWordBeyondPiece();
    bool atLineEndBeyondBlanks();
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
    struct Quotient {
        std::uint64_t digits;
        std::size_t fractionDigits;  // none for no quotient kept yet
        double value;
    } lastQuotient_ = {0, 0, 0};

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
std::optional<double> parseGeneralDataFileReal(std::string_view word);

// The same, the common form of a data file's reals read inline: fewer than
// 16 digits, no exponent (see plainRealValue).
inline std::optional<double> parseDataFileReal(std::string_view word)
{
    const char* at = word.data();
    const char* const end = at + word.size();
    const bool negative = at != end && *at == '-';
    if (at != end && (*at == '+' || *at == '-')) ++at;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::uint64_t digits = 0;
    const char* const integerStart = at;
    while (at != end && isDigit(*at)) digits = digits * 10 + static_cast<std::uint64_t>(*at++ - '0');
    std::size_t figures = static_cast<std::size_t>(at - integerStart);
    std::size_t fractionDigits = 0;
    if (at != end && *at == '.') {
        const char* const fractionStart = ++at;
        while (at != end && isDigit(*at)) digits = digits * 10 + static_cast<std::uint64_t>(*at++ - '0');
        fractionDigits = static_cast<std::size_t>(at - fractionStart);
        figures += fractionDigits;
    }
    if (at != end || figures == 0 || figures > 15) return parseGeneralDataFileReal(word);
    const double value = plainRealValue(digits, fractionDigits);
    return negative ? -value : value;
}

// A whole decimal number with an optional sign, within 32 bits. Inline: a
// call would hand the optional back through memory, in two stores that the
// load after them must wait for.
inline std::optional<std::int32_t> parseDataFileInteger(std::string_view word)
{
    std::size_t i = 0;
    const bool negative = !word.empty() && word[0] == '-';
    if (!word.empty() && (word[0] == '+' || word[0] == '-')) ++i;
    if (i == word.size()) return std::nullopt;
    // Accumulated toward the sign, so that -2147483648 reads too.
    constexpr std::int64_t limit = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    for (; i < word.size(); ++i) {
        const char c = word[i];
        if (c < '0' || c > '9') return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit) return std::nullopt;
    }
    if (!negative && magnitude == limit) return std::nullopt;
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace sprinkler
