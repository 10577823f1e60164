/*
 * Splits the text of a data file into words and converts single words to numbers. The scanner
 * keeps a view and one forward-moving offset, so the text must outlive both it and the words it
 * returns. Line breaks are blanks to nextWord, which runs across them; a caller that cares where a
 * line ends asks atLineEnd before taking the next word. Positions are worked out from an offset
 * only on request, by counting from the start. The two parse functions use no scanner state and
 * return nothing for a word that does not convert as a whole.
 */
#include "data_file_scanner.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>

namespace sprinkler {

namespace {

constexpr char CtrlZ = 26;

bool isBlank(char c)
{
    // Where char is signed, bytes from 128 up are negative and would pass for blanks without the
    // cast.
    const auto code = static_cast<unsigned char>(c);
    return code <= 32 && c != CtrlZ;
}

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
    // Without a Ctrl-Z, find gives npos and the minimum keeps the whole text.
    return text.substr(0, std::min(text.find(CtrlZ), text.size()));
}

// Line breaks count as blanks here too, so empty lines at the end are cut off as well; a text of
// blanks alone gives 0.
std::size_t contentEndOf(std::string_view text)
{
    std::size_t end = text.size();
    while (end > 0 && isBlank(text[end - 1])) --end;
    return end;
}

}  // namespace

// contentEnd_ is computed from text_, which is declared before it and therefore already cut at the
// Ctrl-Z.
DataFileScanner::DataFileScanner(std::string_view fileText)
    : text_(upToCtrlZ(fileText)), contentEnd_(contentEndOf(text_))
{
}

bool DataFileScanner::atEndOfFile() const
{
    return next_ >= text_.size();
}

bool DataFileScanner::atLineEnd() const
{
    return next_ >= contentEnd_ || isLineBreak(text_[next_]);
}

void DataFileScanner::skipRestOfLine()
{
    while (next_ < text_.size() && !isLineBreak(text_[next_])) ++next_;
    if (next_ == text_.size()) return;
    // A CR as the very last character has no successor to look at and ends the line alone.
    const bool crlf = text_[next_] == '\r' && next_ + 1 < text_.size() && text_[next_ + 1] == '\n';
    next_ += crlf ? 2 : 1;
}

std::string_view DataFileScanner::nextWord()
{
    while (next_ < text_.size() && isBlank(text_[next_])) ++next_;
    const std::size_t start = next_;
    while (next_ < text_.size() && !isBlank(text_[next_])) ++next_;
    return text_.substr(start, next_ - start);
}

std::size_t DataFileScanner::offsetOf(std::string_view word) const
{
    // The subtraction holds only for a view into text_, as nextWord returns it. An empty word
    // means the text ran out, hence the end offset.
    return word.empty() ? text_.size() : static_cast<std::size_t>(word.data() - text_.data());
}

TextPosition DataFileScanner::positionOf(std::size_t offset) const
{
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (!isLineBreak(text_[i])) continue;
        if (text_[i] == '\r' && i + 1 < offset && text_[i + 1] == '\n') ++i;
        ++line;
        lineStart = i + 1;
    }
    // Columns count bytes, so a character of several bytes advances the column by more than one.
    return {line, static_cast<int>(offset - lineStart) + 1};
}

namespace {

// The decimal place of the first significant digit: a mantissa of digits
// `integerPart`.`fraction` times 10^exponent lies in [10^(p-1), 10^p).
long long leadingDigitPlace(std::string_view integerPart, std::string_view fraction, long long exponent)
{
    // Leading zeros do not count: "0012" with exponent 3 gives 2 + 3 = 5, and "0.05" gives -1, as
    // 0.05 lies in [10^-2, 10^-1).
    const auto firstInteger = integerPart.find_first_not_of('0');
    if (firstInteger != std::string_view::npos)
        return static_cast<long long>(integerPart.size() - firstInteger) + exponent;
    const auto firstFraction = fraction.find_first_not_of('0');
    return -static_cast<long long>(firstFraction) + exponent;
}

constexpr std::array<double, 16> PowersOfTen{1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

std::string_view digitsFrom(std::string_view word, std::size_t& i)
{
    const std::size_t start = i;
    while (i < word.size() && isDigit(word[i])) ++i;
    return word.substr(start, i - start);
}

}  // namespace

std::optional<double> parseDataFileReal(std::string_view word)
{
    std::size_t i = 0;
    const bool negative = !word.empty() && word[0] == '-';
    if (!word.empty() && (word[0] == '+' || word[0] == '-')) ++i;
    const std::size_t numberStart = i;
    const std::string_view integerPart = digitsFrom(word, i);
    std::string_view fraction;
    if (i < word.size() && word[i] == '.') fraction = digitsFrom(word, ++i);
    // Refuses a sign or a point alone; "5." and ".5" pass. It also keeps words such as "inf" and
    // "nan", which from_chars would accept, from reaching it.
    if (integerPart.empty() && fraction.empty()) return std::nullopt;
    if (i == word.size() && integerPart.size() + fraction.size() <= 15) {
        // Fewer than 16 digits make a whole number below 2^53, and a power of
        // ten up to 10^15 is exact too: their quotient is the correctly
        // rounded value, the same as the general conversion gives.
        std::uint64_t digits = 0;
        for (const char digit : integerPart) digits = digits * 10 + static_cast<std::uint64_t>(digit - '0');
        for (const char digit : fraction) digits = digits * 10 + static_cast<std::uint64_t>(digit - '0');
        // "12.50" gives 1250 / 10^2 = 12.5.
        const double value = static_cast<double>(digits) / PowersOfTen[fraction.size()];
        return negative ? -value : value;
    }
    long long exponent = 0;
    if (i < word.size() && (word[i] == 'E' || word[i] == 'e')) {
        ++i;
        const bool negativeExponent = i < word.size() && word[i] == '-';
        if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
        const std::string_view exponentDigits = digitsFrom(word, i);
        // "1e" and "1e+" are refused here; from_chars would read the 1 and stop before the e.
        if (exponentDigits.empty()) return std::nullopt;
        // Far beyond any double; the clamp keeps the sums below finite.
        for (char digit : exponentDigits) exponent = std::min(exponent * 10 + (digit - '0'), 1'000'000'000LL);
        if (negativeExponent) exponent = -exponent;
    }
    if (i != word.size()) return std::nullopt;

    double value = 0;
    const char* const end = word.data() + word.size();
    // The conversion starts behind the sign, since from_chars does not take a "+"; the minus is
    // applied at the return.
    const auto [stop, error] = std::from_chars(word.data() + numberStart, end, value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        // The error is the same for too large and too small and leaves value unset, so the size of
        // the number decides: "1e400" has place 401 and is refused, "1e-400" has place -399 and
        // becomes zero.
        if (leadingDigitPlace(integerPart, fraction, exponent) > 0) return std::nullopt;
        value = 0;
    } else if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<std::int32_t> parseDataFileInteger(std::string_view word)
{
    std::size_t i = 0;
    const bool negative = !word.empty() && word[0] == '-';
    if (!word.empty() && (word[0] == '+' || word[0] == '-')) ++i;
    if (i == word.size()) return std::nullopt;
    // Accumulated toward the sign, so that -2147483648 reads too.
    constexpr std::int64_t limit = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    for (; i < word.size(); ++i) {
        if (!isDigit(word[i])) return std::nullopt;
        magnitude = magnitude * 10 + (word[i] - '0');
        // Checked after each digit, so magnitude is at most 2^31 before the next multiplication
        // and a word of any length cannot overflow 64 bits.
        if (magnitude > limit) return std::nullopt;
    }
    // 2^31 itself passes the loop but fits only with a minus.
    if (!negative && magnitude == limit) return std::nullopt;
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace sprinkler
