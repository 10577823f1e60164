/*
 * Splits a data file into words, finds line ends and converts general reals, over a window of text
 * bounded by `begin_` and `end_`. Text held in memory is one finished window. A streamed file
 * fills a buffer through `refill` and `readMore`, which slide the unread part to the front, so
 * pointers into the old window go stale. Line and column are counted lazily, by file offset rather
 * than pointer, so the count survives each slide.
 */
#include "data_file_scanner.h"

#include "data_file_errors.h"

#include "numeric/real.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <limits>
#include <system_error>

namespace sprinkler {

namespace {

constexpr char CtrlZ = DataFileScanner::CtrlZ;

// A piece of a streamed file, and the longest word kept whole.
constexpr std::size_t PieceSize = std::size_t{1} << 20;
constexpr std::size_t LongestWord = std::size_t{1} << 20;

bool isLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view upToCtrlZ(std::string_view text)
{
    return text.substr(0, std::min(text.find(CtrlZ), text.size()));
}

// Eight characters none of which is below 14, the code of the last line
// break character (CR, 13): the exact test for "any byte below n".
bool noneBelowFourteen(const char* at)
{
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    // A byte below 14 borrows into its top bit, and `~word` drops bytes that had that bit set
    // already. CR gives 13 - 14 = 0xFF and is caught; 0xE9 is passed over.
    return ((word - ones * 14) & ~word & (ones * 0x80)) == 0;
}

}  // namespace

DataFileScanner::DataFileScanner(std::string_view fileText)
{
    // The text is not copied, so it must outlive the scanner and its words. With `ended_` set,
    // `refill` returns before it touches the null `source_`.
    const std::string_view text = upToCtrlZ(fileText);
    begin_ = next_ = text.data();
    end_ = text.data() + text.size();
    ended_ = true;
}

DataFileScanner::DataFileScanner(ByteSource& source, std::uint64_t maxBytes)
    : source_(&source),
      maxBytes_(maxBytes),
      buffer_(std::make_unique_for_overwrite<char[]>(PieceSize + LongestWord)),
      capacity_(PieceSize + LongestWord)
{
    // An empty window, so the first call that needs a character triggers the first read.
    begin_ = next_ = end_ = buffer_.get();
}

bool DataFileScanner::atEndOfFile()
{
    return next_ == end_ && !refill(next_);
}

bool DataFileScanner::atLineEndBeyondBlanks()
{
    if (next_ == end_ && !refill(next_)) return true;
    if (isLineBreak(*next_)) return true;
    if (!isBlankCode(*next_)) return false;
    // Blanks then more words continue the line; blanks up to the end of the
    // file end it. Either way what follows skips these blanks, so they are
    // consumed here and a streamed file keeps none of them.
    for (;;) {
        while (next_ < end_ && isBlankCode(*next_)) ++next_;
        // CR and LF are skipped as blanks too, so with " \n5" at hand the line goes on and 5 is
        // its next word.
        if (next_ < end_) return false;
        if (!refill(next_)) return true;
    }
}

void DataFileScanner::skipRestOfLine()
{
    for (;;) {
        while (next_ < end_ && !isLineBreak(*next_)) ++next_;
        if (next_ < end_) break;
        if (!refill(next_)) return;
    }
    const bool cr = *next_++ == '\r';
    // The LF of a CR LF may be the first byte of the next piece, hence the refill before looking
    // at it. Without it the LF would pass for an empty line.
    if (cr && (next_ < end_ || refill(next_)) && *next_ == '\n') ++next_;
}

std::string_view DataFileScanner::nextWordBeyondPiece()
{
    for (;;) {
        while (next_ < end_ && isBlankCode(*next_)) ++next_;
        if (next_ < end_) break;
        if (!refill(next_)) return {};
    }
    const char* start = next_;
    for (;;) {
        while (next_ < end_ && !isBlankCode(*next_)) ++next_;
        if (next_ < end_ || ended_) break;
        // The cut keeps what is carried over below `LongestWord`, so the buffer has room for a
        // full piece. The rest of a cut word is not skipped: the next call takes it up as a new
        // word.
        if (static_cast<std::size_t>(next_ - start) >= LongestWord) {
            wordCut_ = true;
            break;
        }
        // The word runs on into the next piece: it moves to the front.
        const std::size_t taken = static_cast<std::size_t>(next_ - start);
        const bool more = refill(start);
        start = begin_;
        next_ = start + taken;
        if (!more) break;
    }
    return {start, static_cast<std::size_t>(next_ - start)};
}

TextPosition DataFileScanner::positionOf(std::string_view word)
{
    return positionAt(word.empty() ? next_ : word.data());
}

// Keeps [keepFrom, end_), moves it to the front of the buffer and reads
// more after it. False when nothing more comes: the end of the file.
bool DataFileScanner::refill(const char* keepFrom)
{
    if (ended_) return false;
    // Must come before the move, which overwrites the characters ahead of `keepFrom` and with them
    // their line breaks.
    countLinesTo(keepFrom);
    const std::size_t kept = static_cast<std::size_t>(end_ - keepFrom);
    const std::size_t nextOffset = static_cast<std::size_t>(next_ - keepFrom);
    base_ += static_cast<std::uint64_t>(keepFrom - begin_);
    std::memmove(buffer_.get(), keepFrom, kept);
    begin_ = buffer_.get();
    end_ = begin_ + kept;
    next_ = begin_ + nextOffset;
    const char* const before = end_;
    while (end_ == before && !ended_) readMore();
    return end_ != before;
}

void DataFileScanner::readMore()
{
    char* const at = buffer_.get() + (end_ - begin_);
    const std::size_t room = std::min(PieceSize, capacity_ - static_cast<std::size_t>(end_ - begin_));
    const std::size_t count = source_->read(at, room);
    if (count == 0) {
        ended_ = true;
        return;
    }
    bytesRead_ += count;
    // Tested before the search for Ctrl-Z, so bytes after a Ctrl-Z in the same piece count toward
    // the limit as well. Exactly `maxBytes_` bytes still pass.
    if (bytesRead_ > maxBytes_) failTooLarge();
    const void* ctrlZ = std::memchr(at, CtrlZ, count);
    end_ = ctrlZ ? static_cast<const char*>(ctrlZ) : at + count;
    if (ctrlZ) ended_ = true;
}

void DataFileScanner::failTooLarge()
{
    const TextPosition at = positionAt(next_);
    throw DataFileReadError::tooLarge(at.line, at.column, maxBytes_);
}

void DataFileScanner::countLinesTo(const char* at)
{
    const std::uint64_t target = base_ + static_cast<std::uint64_t>(at - begin_);
    if (target <= countedTo_) return;
    const char* p = begin_ + (countedTo_ - base_);
    while (p < at) {
        if (at - p >= 8 && noneBelowFourteen(p)) {
            p += 8;
            // The last of the eight characters is not a CR, so an LF right after them starts a
            // line of its own.
            afterCr_ = false;
            continue;
        }
        const char c = *p++;
        if (c == '\n') {
            if (!afterCr_) ++line_;
            lineStart_ = base_ + static_cast<std::uint64_t>(p - begin_);
        } else if (c == '\r') {
            ++line_;
            lineStart_ = base_ + static_cast<std::uint64_t>(p - begin_);
        }
        afterCr_ = c == '\r';
    }
    countedTo_ = target;
}

TextPosition DataFileScanner::positionAt(const char* at)
{
    countLinesTo(at);
    // Taken from `countedTo_`, not from `at`: a place before the furthest one counted would get
    // that later position.
    const std::uint64_t column = countedTo_ - lineStart_ + 1;
    return {line_, static_cast<int>(std::min<std::uint64_t>(column, std::numeric_limits<int>::max()))};
}

namespace {

// The decimal place of the first significant digit: a mantissa of digits
// `integerPart`.`fraction` times 10^exponent lies in [10^(p-1), 10^p).
long long leadingDigitPlace(std::string_view integerPart, std::string_view fraction, long long exponent)
{
    const auto firstInteger = integerPart.find_first_not_of('0');
    if (firstInteger != std::string_view::npos)
        return static_cast<long long>(integerPart.size() - firstInteger) + exponent;
    const auto firstFraction = fraction.find_first_not_of('0');
    // Needs a nonzero digit in the fraction. That holds because only a nonzero number can be out
    // of range.
    return -static_cast<long long>(firstFraction) + exponent;
}

std::string_view digitsFrom(std::string_view word, std::size_t& i)
{
    const std::size_t start = i;
    while (i < word.size() && isDigit(word[i])) ++i;
    return word.substr(start, i - start);
}

}  // namespace

std::optional<double> parseGeneralDataFileReal(std::string_view word)
{
    std::size_t i = 0;
    const bool negative = !word.empty() && word[0] == '-';
    if (!word.empty() && (word[0] == '+' || word[0] == '-')) ++i;
    const std::size_t numberStart = i;
    const std::string_view integerPart = digitsFrom(word, i);
    std::string_view fraction;
    if (i < word.size() && word[i] == '.') fraction = digitsFrom(word, ++i);
    if (integerPart.empty() && fraction.empty()) return std::nullopt;
    long long exponent = 0;
    if (i < word.size() && (word[i] == 'E' || word[i] == 'e')) {
        ++i;
        const bool negativeExponent = i < word.size() && word[i] == '-';
        if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
        const std::string_view exponentDigits = digitsFrom(word, i);
        if (exponentDigits.empty()) return std::nullopt;
        // Far beyond any double; the clamp keeps the sums below finite.
        for (char digit : exponentDigits) exponent = std::min(exponent * 10 + (digit - '0'), 1'000'000'000LL);
        if (negativeExponent) exponent = -exponent;
    }
    if (i != word.size()) return std::nullopt;

    double value = 0;
    const char* const end = word.data() + word.size();
    // `from_chars` takes no leading plus, so the conversion starts after the sign, which is put
    // back at the end.
    const auto [stop, error] = std::from_chars(word.data() + numberStart, end, value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        // The same error covers too large and too small. 1E400 has place 1 + 400 = 401 and is
        // refused; 0.001E-400 has -2 - 400 = -402 and reads as zero.
        if (leadingDigitPlace(integerPart, fraction, exponent) > 0) return std::nullopt;
        value = 0;
    } else if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

}  // namespace sprinkler
