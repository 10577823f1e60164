#include "gbk_codec.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <iconv.h>
#endif

namespace sprinkler {

namespace {

// Code page 936 maps the private-use characters to its user-defined and
// unassigned cells, which the GBK of iconv leaves out: each range of
// characters to consecutive cells of one lead byte.
struct PrivateUseRange {
    char32_t first;
    char32_t last;
    std::uint16_t firstCell;
};

constexpr std::array<PrivateUseRange, 54> PrivateUseCells{{
    {0xE000, 0xE05D, 0xAAA1},
    {0xE05E, 0xE0BB, 0xABA1},
    {0xE0BC, 0xE119, 0xACA1},
    {0xE11A, 0xE177, 0xADA1},
    {0xE178, 0xE1D5, 0xAEA1},
    {0xE1D6, 0xE233, 0xAFA1},
    {0xE234, 0xE291, 0xF8A1},
    {0xE292, 0xE2EF, 0xF9A1},
    {0xE2F0, 0xE34D, 0xFAA1},
    {0xE34E, 0xE3AB, 0xFBA1},
    {0xE3AC, 0xE409, 0xFCA1},
    {0xE40A, 0xE467, 0xFDA1},
    {0xE468, 0xE4C5, 0xFEA1},
    {0xE4C6, 0xE504, 0xA140},
    {0xE505, 0xE525, 0xA180},
    {0xE526, 0xE564, 0xA240},
    {0xE565, 0xE585, 0xA280},
    {0xE586, 0xE5C4, 0xA340},
    {0xE5C5, 0xE5E5, 0xA380},
    {0xE5E6, 0xE624, 0xA440},
    {0xE625, 0xE645, 0xA480},
    {0xE646, 0xE684, 0xA540},
    {0xE685, 0xE6A5, 0xA580},
    {0xE6A6, 0xE6E4, 0xA640},
    {0xE6E5, 0xE705, 0xA680},
    {0xE706, 0xE744, 0xA740},
    {0xE745, 0xE765, 0xA780},
    {0xE766, 0xE76B, 0xA2AB},
    {0xE76C, 0xE76D, 0xA2E3},
    {0xE76E, 0xE76F, 0xA2EF},
    {0xE770, 0xE771, 0xA2FD},
    {0xE772, 0xE77C, 0xA4F4},
    {0xE77D, 0xE784, 0xA5F7},
    {0xE785, 0xE78C, 0xA6B9},
    {0xE78D, 0xE793, 0xA6D9},
    {0xE794, 0xE795, 0xA6EC},
    {0xE796, 0xE796, 0xA6F3},
    {0xE797, 0xE79F, 0xA6F6},
    {0xE7A0, 0xE7AE, 0xA7C2},
    {0xE7AF, 0xE7BB, 0xA7F2},
    {0xE7BC, 0xE7C6, 0xA896},
    {0xE7C7, 0xE7C7, 0xA8BC},
    {0xE7C8, 0xE7C8, 0xA8BF},
    {0xE7C9, 0xE7CC, 0xA8C1},
    {0xE7CD, 0xE7E1, 0xA8EA},
    {0xE7E2, 0xE7E2, 0xA958},
    {0xE7E3, 0xE7E3, 0xA95B},
    {0xE7E4, 0xE7E6, 0xA95D},
    {0xE7E7, 0xE7F3, 0xA989},
    {0xE7F4, 0xE800, 0xA997},
    {0xE801, 0xE80F, 0xA9F0},
    {0xE810, 0xE814, 0xD7FA},
    {0xE815, 0xE843, 0xFE50},
    {0xE844, 0xE864, 0xFE80},
}};

// The single byte 0xFF, where code page 936 puts a private-use character.
constexpr char32_t LastByteCharacter = 0xF8F5;

// The invisible format characters a character set that lacks them leaves
// out, as the report writer always has.
constexpr std::array<std::pair<char32_t, char32_t>, 16> LeftOutCharacters{{
    {0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x061C, 0x061C}, {0x115F, 0x1160}, {0x17B4, 0x17B5}, {0x180B, 0x180F},
    {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x206F}, {0x3164, 0x3164}, {0xFE00, 0xFE0F}, {0xFFA0, 0xFFA0},
    {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0080, 0xE0FFF},
}};

constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";

bool isAscii(unsigned char c)
{
    return c < 0x80;
}

bool isLeadByte(unsigned char c)
{
    return c >= 0x81 && c <= 0xFE;
}

bool isTrailByte(unsigned char c)
{
    return c >= 0x40 && c <= 0xFE && c != 0x7F;
}

// The length of the run of ASCII characters at the start of `text`.
std::size_t asciiRun(std::string_view text)
{
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, sizeof word);
        if ((word & 0x8080808080808080ULL) != 0) break;
    }
    while (i < text.size() && isAscii(static_cast<unsigned char>(text[i]))) ++i;
    return i;
}

// The run of non-ASCII characters at the start of a UTF-8 text.
std::size_t utf8Run(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && !isAscii(static_cast<unsigned char>(text[i]))) ++i;
    return i;
}

// The run of two-byte characters (and the single bytes 0x80 and 0xFF) at
// the start of GBK bytes; a trail byte may lie in the ASCII range.
std::size_t gbkRun(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size() && !isAscii(static_cast<unsigned char>(bytes[i])))
        i += isLeadByte(static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
    return i;
}

// One UTF-8 character: its code point and length, or a length of 0 for
// bytes that are not UTF-8.
struct Utf8Character {
    char32_t codePoint = 0;
    std::size_t length = 0;
};

Utf8Character decodeUtf8(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (lead >= 0xF5 || length == 0 || text.size() < length) return {};
    char32_t codePoint = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return {};
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    constexpr std::array<char32_t, 5> shortest{0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < shortest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return {};
    return {codePoint, length};
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isLeftOut(char32_t c)
{
    return std::any_of(LeftOutCharacters.begin(), LeftOutCharacters.end(),
                       [c](const auto& range) { return c >= range.first && c <= range.second; });
}

// The GBK of a character the system's converter does not hold.
void appendUnconverted(std::string& out, char32_t c)
{
    if (c == LastByteCharacter) {
        out += '\xFF';
        return;
    }
    for (const PrivateUseRange& range : PrivateUseCells) {
        if (c >= range.first && c <= range.last) {
            const auto cell = static_cast<std::uint16_t>(range.firstCell + (c - range.first));
            out += static_cast<char>(cell >> 8);
            out += static_cast<char>(cell & 0xFF);
            return;
        }
    }
    if (!isLeftOut(c)) out += '?';
}

// The character of a GBK cell the system's converter does not hold, or
// nothing. `bytes` starts with the cell.
std::optional<char32_t> unconvertedCell(std::string_view bytes)
{
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead == 0xFF) return LastByteCharacter;
    if (!isLeadByte(lead) || bytes.size() < 2 || !isTrailByte(static_cast<unsigned char>(bytes[1]))) return std::nullopt;
    const auto cell = static_cast<std::uint16_t>(lead << 8 | static_cast<unsigned char>(bytes[1]));
    for (const PrivateUseRange& range : PrivateUseCells) {
        const auto count = static_cast<std::uint16_t>(range.last - range.first);
        if (cell >= range.firstCell && cell <= range.firstCell + count) return range.first + (cell - range.firstCell);
    }
    return std::nullopt;
}

// How many bytes a cell that is not GBK takes up: a lead byte with a trail
// byte in range is one cell, any other byte stands alone.
std::size_t badCellLength(std::string_view bytes)
{
    return bytes.size() >= 2 && isLeadByte(static_cast<unsigned char>(bytes[0])) &&
                   isTrailByte(static_cast<unsigned char>(bytes[1]))
               ? 2
               : 1;
}

#ifdef _WIN32

constexpr UINT GbkCodePage = 936;

std::optional<std::wstring> wideFrom(UINT codePage, std::string_view bytes)
{
    if (bytes.size() > 0x7FFFFFFF) return std::nullopt;
    const int length = static_cast<int>(bytes.size());
    const int count = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
    if (count <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(count), L'\0');
    if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), length, wide.data(), count) != count)
        return std::nullopt;
    return wide;
}

// The bytes of a run of UTF-16 in a code page; nothing where a character
// has no bytes there.
std::optional<std::string> bytesFrom(UINT codePage, std::wstring_view wide)
{
    if (wide.size() > 0x7FFFFFFF) return std::nullopt;
    const int length = static_cast<int>(wide.size());
    const DWORD flags = codePage == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    LPBOOL usedDefaultFlag = codePage == CP_UTF8 ? nullptr : &usedDefault;
    const int count = WideCharToMultiByte(codePage, flags, wide.data(), length, nullptr, 0, nullptr, usedDefaultFlag);
    if (count <= 0 || usedDefault) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(count), '\0');
    if (WideCharToMultiByte(codePage, flags, wide.data(), length, bytes.data(), count, nullptr, usedDefaultFlag) != count ||
        usedDefault)
        return std::nullopt;
    return bytes;
}

std::wstring utf16Of(char32_t c)
{
    if (c < 0x10000) return std::wstring(1, static_cast<wchar_t>(c));
    c -= 0x10000;
    return {static_cast<wchar_t>(0xD800 + (c >> 10)), static_cast<wchar_t>(0xDC00 + (c & 0x3FF))};
}

bool appendGbkOfRun(std::string& out, std::string_view utf8)
{
    if (const std::optional<std::wstring> wide = wideFrom(CP_UTF8, utf8)) {
        if (const std::optional<std::string> gbk = bytesFrom(GbkCodePage, *wide)) {
            out += *gbk;
            return true;
        }
    }
    // Character by character, to find what the code page lacks.
    while (!utf8.empty()) {
        const Utf8Character c = decodeUtf8(utf8);
        if (c.length == 0) return false;
        if (isLeftOut(c.codePoint)) {
            // left out, as where the code page has no bytes for it
        } else if (const std::optional<std::string> gbk = bytesFrom(GbkCodePage, utf16Of(c.codePoint))) {
            out += *gbk;
        } else {
            appendUnconverted(out, c.codePoint);
        }
        utf8.remove_prefix(c.length);
    }
    return true;
}

bool appendUtf8OfRun(std::string& out, std::string_view gbk, bool replacing)
{
    if (const std::optional<std::wstring> wide = wideFrom(GbkCodePage, gbk)) {
        if (const std::optional<std::string> utf8 = bytesFrom(CP_UTF8, *wide)) {
            out += *utf8;
            return true;
        }
    }
    while (!gbk.empty()) {
        const std::size_t length = badCellLength(gbk);
        const std::optional<std::wstring> wide = wideFrom(GbkCodePage, gbk.substr(0, length));
        const std::optional<std::string> utf8 = wide ? bytesFrom(CP_UTF8, *wide) : std::nullopt;
        if (utf8) {
            out += *utf8;
        } else if (const std::optional<char32_t> c = unconvertedCell(gbk)) {
            appendUtf8(out, *c);
        } else if (replacing) {
            out += ReplacementCharacter;
        } else {
            return false;
        }
        gbk.remove_prefix(length);
    }
    return true;
}

#else

// An iconv conversion, closed when it goes out of scope.
class Converter {
public:
    Converter(const char* to, const char* from) : descriptor_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (valid()) iconv_close(descriptor_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return descriptor_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much of `in` as it can, appending to `out`; `in` keeps
    // what is left. False with errno set where it stops early.
    bool convert(std::string_view& in, std::string& out)
    {
        // Neither direction more than triples the bytes of a run.
        const std::size_t start = out.size();
        out.resize(start + 3 * in.size() + 4);
        char* input = const_cast<char*>(in.data());
        std::size_t inputLeft = in.size();
        char* output = out.data() + start;
        std::size_t outputLeft = out.size() - start;
        const std::size_t result = iconv(descriptor_, &input, &inputLeft, &output, &outputLeft);
        out.resize(static_cast<std::size_t>(output - out.data()));
        in.remove_prefix(in.size() - inputLeft);
        if (result == static_cast<std::size_t>(-1)) {
            iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
            return false;
        }
        return true;
    }

private:
    iconv_t descriptor_;
};

bool appendGbkOfRun(Converter& toGbk, std::string& out, std::string_view utf8)
{
    while (!toGbk.convert(utf8, out)) {
        if (errno != EILSEQ && errno != EINVAL) return false;
        const Utf8Character c = decodeUtf8(utf8);
        if (c.length == 0) return false;
        appendUnconverted(out, c.codePoint);
        utf8.remove_prefix(c.length);
    }
    return true;
}

bool appendUtf8OfRun(Converter& fromGbk, std::string& out, std::string_view gbk, bool replacing)
{
    while (!fromGbk.convert(gbk, out)) {
        if (errno != EILSEQ && errno != EINVAL) return false;
        if (const std::optional<char32_t> c = unconvertedCell(gbk)) {
            appendUtf8(out, *c);
        } else if (replacing) {
            out += ReplacementCharacter;
        } else {
            return false;
        }
        gbk.remove_prefix(badCellLength(gbk));
    }
    return true;
}

#endif

// ASCII stands for itself in both encodings: only the runs of other
// characters go through the converter, which a report of a million rows of
// figures would otherwise keep busy for nothing.
template <class Run, class ConvertRun>
bool convertRuns(std::string_view text, std::string& out, Run runLength, ConvertRun convertRun)
{
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t ascii = asciiRun(text);
        out.append(text.data(), ascii);
        text.remove_prefix(ascii);
        const std::size_t other = runLength(text);
        if (other > 0 && !convertRun(text.substr(0, other))) return false;
        text.remove_prefix(other);
    }
    return true;
}

std::optional<std::string> toUtf8(std::string_view gbk, bool replacing)
{
    std::string out;
#ifdef _WIN32
    const auto convertRun = [&](std::string_view run) { return appendUtf8OfRun(out, run, replacing); };
#else
    Converter fromGbk("UTF-8", "GBK");
    if (!fromGbk.valid()) return std::nullopt;
    const auto convertRun = [&](std::string_view run) { return appendUtf8OfRun(fromGbk, out, run, replacing); };
#endif
    if (!convertRuns(gbk, out, gbkRun, convertRun)) return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::string> utf8ToGbk(std::string_view utf8)
{
    std::string out;
#ifdef _WIN32
    const auto convertRun = [&](std::string_view run) { return appendGbkOfRun(out, run); };
#else
    Converter toGbk("GBK", "UTF-8");
    if (!toGbk.valid()) return std::nullopt;
    const auto convertRun = [&](std::string_view run) { return appendGbkOfRun(toGbk, out, run); };
#endif
    if (!convertRuns(utf8, out, utf8Run, convertRun)) return std::nullopt;
    return out;
}

std::size_t asciiLength(std::string_view text)
{
    return asciiRun(text);
}

bool isValidUtf8(std::string_view text)
{
    while (!text.empty()) {
        const std::size_t ascii = asciiRun(text);
        text.remove_prefix(ascii);
        if (text.empty()) break;
        const Utf8Character c = decodeUtf8(text);
        if (c.length == 0) return false;
        text.remove_prefix(c.length);
    }
    return true;
}

std::optional<std::string> gbkToUtf8(std::string_view gbk)
{
    return toUtf8(gbk, false);
}

std::optional<std::string> gbkToUtf8Replacing(std::string_view gbk)
{
    return toUtf8(gbk, true);
}

}  // namespace sprinkler
