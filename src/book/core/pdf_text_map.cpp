#include "pdf_text_map.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace book {

namespace {

struct Equivalent {
    char16_t radical;
    char16_t ideograph;
};

// Each CJK radical's equivalent unified ideograph, sorted by code point: the
// Kangxi radicals by their compatibility decomposition, the radicals
// supplement where the Noto CJK SC faces draw it with an ideograph's glyph.
// ⼾ is the simplified 户 here, the glyph those faces give it.
constexpr Equivalent RadicalIdeographs[] = {
    {0x2E82, 0x4E5B}, {0x2E83, 0x4E5A}, {0x2E85, 0x4EBB}, {0x2E89, 0x5202}, {0x2E8B, 0x353E}, {0x2E8E, 0x5140},
    {0x2E8F, 0x5C23}, {0x2E90, 0x5C22}, {0x2E92, 0x5DF3}, {0x2E93, 0x5E7A}, {0x2E94, 0x5F51}, {0x2E95, 0x5F50},
    {0x2E96, 0x5FC4}, {0x2E98, 0x624C}, {0x2E99, 0x6535}, {0x2E9B, 0x65E1}, {0x2E9E, 0x6B7A}, {0x2E9F, 0x6BCD},
    {0x2EA0, 0x6C11}, {0x2EA1, 0x6C35}, {0x2EA3, 0x706C}, {0x2EA4, 0x722B}, {0x2EA6, 0x4E2C}, {0x2EA8, 0x72AD},
    {0x2EAB, 0x7F52}, {0x2EAD, 0x793B}, {0x2EAF, 0x7CF9}, {0x2EB0, 0x7E9F}, {0x2EB1, 0x7F53}, {0x2EB2, 0x7F52},
    {0x2EB3, 0x34C1}, {0x2EB9, 0x8002}, {0x2EBA, 0x8080}, {0x2EBE, 0x8279}, {0x2EC1, 0x864E}, {0x2EC2, 0x8864},
    {0x2EC3, 0x8980}, {0x2EC5, 0x89C1}, {0x2EC6, 0x89D2}, {0x2EC8, 0x8BA0}, {0x2EC9, 0x8D1D}, {0x2ECB, 0x8F66},
    {0x2ECC, 0x8FB6}, {0x2ED0, 0x9485}, {0x2ED1, 0x9577}, {0x2ED2, 0x9578}, {0x2ED3, 0x957F}, {0x2ED4, 0x95E8},
    {0x2ED6, 0x961D}, {0x2ED8, 0x9752}, {0x2ED9, 0x97E6}, {0x2EDA, 0x9875}, {0x2EDB, 0x98CE}, {0x2EDC, 0x98DE},
    {0x2EDD, 0x98DF}, {0x2EDF, 0x98E0}, {0x2EE0, 0x9963}, {0x2EE2, 0x9A6C}, {0x2EE3, 0x9AA8}, {0x2EE4, 0x9B3C},
    {0x2EE5, 0x9C7C}, {0x2EE6, 0x9E1F}, {0x2EE7, 0x5364}, {0x2EE8, 0x9EA6}, {0x2EE9, 0x9EC4}, {0x2EEA, 0x9EFE},
    {0x2EEB, 0x6589}, {0x2EEC, 0x9F50}, {0x2EEE, 0x9F7F}, {0x2EEF, 0x7ADC}, {0x2EF0, 0x9F99}, {0x2EF1, 0x9F9C},
    {0x2EF2, 0x4E80}, {0x2EF3, 0x9F9F}, {0x2F00, 0x4E00}, {0x2F01, 0x4E28}, {0x2F02, 0x4E36}, {0x2F03, 0x4E3F},
    {0x2F04, 0x4E59}, {0x2F05, 0x4E85}, {0x2F06, 0x4E8C}, {0x2F07, 0x4EA0}, {0x2F08, 0x4EBA}, {0x2F09, 0x513F},
    {0x2F0A, 0x5165}, {0x2F0B, 0x516B}, {0x2F0C, 0x5182}, {0x2F0D, 0x5196}, {0x2F0E, 0x51AB}, {0x2F0F, 0x51E0},
    {0x2F10, 0x51F5}, {0x2F11, 0x5200}, {0x2F12, 0x529B}, {0x2F13, 0x52F9}, {0x2F14, 0x5315}, {0x2F15, 0x531A},
    {0x2F16, 0x5338}, {0x2F17, 0x5341}, {0x2F18, 0x535C}, {0x2F19, 0x5369}, {0x2F1A, 0x5382}, {0x2F1B, 0x53B6},
    {0x2F1C, 0x53C8}, {0x2F1D, 0x53E3}, {0x2F1E, 0x56D7}, {0x2F1F, 0x571F}, {0x2F20, 0x58EB}, {0x2F21, 0x5902},
    {0x2F22, 0x590A}, {0x2F23, 0x5915}, {0x2F24, 0x5927}, {0x2F25, 0x5973}, {0x2F26, 0x5B50}, {0x2F27, 0x5B80},
    {0x2F28, 0x5BF8}, {0x2F29, 0x5C0F}, {0x2F2A, 0x5C22}, {0x2F2B, 0x5C38}, {0x2F2C, 0x5C6E}, {0x2F2D, 0x5C71},
    {0x2F2E, 0x5DDB}, {0x2F2F, 0x5DE5}, {0x2F30, 0x5DF1}, {0x2F31, 0x5DFE}, {0x2F32, 0x5E72}, {0x2F33, 0x5E7A},
    {0x2F34, 0x5E7F}, {0x2F35, 0x5EF4}, {0x2F36, 0x5EFE}, {0x2F37, 0x5F0B}, {0x2F38, 0x5F13}, {0x2F39, 0x5F50},
    {0x2F3A, 0x5F61}, {0x2F3B, 0x5F73}, {0x2F3C, 0x5FC3}, {0x2F3D, 0x6208}, {0x2F3E, 0x6237}, {0x2F3F, 0x624B},
    {0x2F40, 0x652F}, {0x2F41, 0x6534}, {0x2F42, 0x6587}, {0x2F43, 0x6597}, {0x2F44, 0x65A4}, {0x2F45, 0x65B9},
    {0x2F46, 0x65E0}, {0x2F47, 0x65E5}, {0x2F48, 0x66F0}, {0x2F49, 0x6708}, {0x2F4A, 0x6728}, {0x2F4B, 0x6B20},
    {0x2F4C, 0x6B62}, {0x2F4D, 0x6B79}, {0x2F4E, 0x6BB3}, {0x2F4F, 0x6BCB}, {0x2F50, 0x6BD4}, {0x2F51, 0x6BDB},
    {0x2F52, 0x6C0F}, {0x2F53, 0x6C14}, {0x2F54, 0x6C34}, {0x2F55, 0x706B}, {0x2F56, 0x722A}, {0x2F57, 0x7236},
    {0x2F58, 0x723B}, {0x2F59, 0x723F}, {0x2F5A, 0x7247}, {0x2F5B, 0x7259}, {0x2F5C, 0x725B}, {0x2F5D, 0x72AC},
    {0x2F5E, 0x7384}, {0x2F5F, 0x7389}, {0x2F60, 0x74DC}, {0x2F61, 0x74E6}, {0x2F62, 0x7518}, {0x2F63, 0x751F},
    {0x2F64, 0x7528}, {0x2F65, 0x7530}, {0x2F66, 0x758B}, {0x2F67, 0x7592}, {0x2F68, 0x7676}, {0x2F69, 0x767D},
    {0x2F6A, 0x76AE}, {0x2F6B, 0x76BF}, {0x2F6C, 0x76EE}, {0x2F6D, 0x77DB}, {0x2F6E, 0x77E2}, {0x2F6F, 0x77F3},
    {0x2F70, 0x793A}, {0x2F71, 0x79B8}, {0x2F72, 0x79BE}, {0x2F73, 0x7A74}, {0x2F74, 0x7ACB}, {0x2F75, 0x7AF9},
    {0x2F76, 0x7C73}, {0x2F77, 0x7CF8}, {0x2F78, 0x7F36}, {0x2F79, 0x7F51}, {0x2F7A, 0x7F8A}, {0x2F7B, 0x7FBD},
    {0x2F7C, 0x8001}, {0x2F7D, 0x800C}, {0x2F7E, 0x8012}, {0x2F7F, 0x8033}, {0x2F80, 0x807F}, {0x2F81, 0x8089},
    {0x2F82, 0x81E3}, {0x2F83, 0x81EA}, {0x2F84, 0x81F3}, {0x2F85, 0x81FC}, {0x2F86, 0x820C}, {0x2F87, 0x821B},
    {0x2F88, 0x821F}, {0x2F89, 0x826E}, {0x2F8A, 0x8272}, {0x2F8B, 0x8278}, {0x2F8C, 0x864D}, {0x2F8D, 0x866B},
    {0x2F8E, 0x8840}, {0x2F8F, 0x884C}, {0x2F90, 0x8863}, {0x2F91, 0x897E}, {0x2F92, 0x898B}, {0x2F93, 0x89D2},
    {0x2F94, 0x8A00}, {0x2F95, 0x8C37}, {0x2F96, 0x8C46}, {0x2F97, 0x8C55}, {0x2F98, 0x8C78}, {0x2F99, 0x8C9D},
    {0x2F9A, 0x8D64}, {0x2F9B, 0x8D70}, {0x2F9C, 0x8DB3}, {0x2F9D, 0x8EAB}, {0x2F9E, 0x8ECA}, {0x2F9F, 0x8F9B},
    {0x2FA0, 0x8FB0}, {0x2FA1, 0x8FB5}, {0x2FA2, 0x9091}, {0x2FA3, 0x9149}, {0x2FA4, 0x91C6}, {0x2FA5, 0x91CC},
    {0x2FA6, 0x91D1}, {0x2FA7, 0x9577}, {0x2FA8, 0x9580}, {0x2FA9, 0x961C}, {0x2FAA, 0x96B6}, {0x2FAB, 0x96B9},
    {0x2FAC, 0x96E8}, {0x2FAD, 0x9751}, {0x2FAE, 0x975E}, {0x2FAF, 0x9762}, {0x2FB0, 0x9769}, {0x2FB1, 0x97CB},
    {0x2FB2, 0x97ED}, {0x2FB3, 0x97F3}, {0x2FB4, 0x9801}, {0x2FB5, 0x98A8}, {0x2FB6, 0x98DB}, {0x2FB7, 0x98DF},
    {0x2FB8, 0x9996}, {0x2FB9, 0x9999}, {0x2FBA, 0x99AC}, {0x2FBB, 0x9AA8}, {0x2FBC, 0x9AD8}, {0x2FBD, 0x9ADF},
    {0x2FBE, 0x9B25}, {0x2FBF, 0x9B2F}, {0x2FC0, 0x9B32}, {0x2FC1, 0x9B3C}, {0x2FC2, 0x9B5A}, {0x2FC3, 0x9CE5},
    {0x2FC4, 0x9E75}, {0x2FC5, 0x9E7F}, {0x2FC6, 0x9EA5}, {0x2FC7, 0x9EBB}, {0x2FC8, 0x9EC3}, {0x2FC9, 0x9ECD},
    {0x2FCA, 0x9ED1}, {0x2FCB, 0x9EF9}, {0x2FCC, 0x9EFD}, {0x2FCD, 0x9F0E}, {0x2FCE, 0x9F13}, {0x2FCF, 0x9F20},
    {0x2FD0, 0x9F3B}, {0x2FD1, 0x9F4A}, {0x2FD2, 0x9F52}, {0x2FD3, 0x9F8D}, {0x2FD4, 0x9F9C}, {0x2FD5, 0x9FA0},
    // Four rare variants the sans faces (the fallback body and the report's
    // monospace face) draw with the glyph of a common ideograph, 胶 among them.
    {0x3ADA, 0x66F6}, {0x3B35, 0x80F6}, {0x3B3A, 0x5E50}, {0x3BA3, 0x69E9},
};
static_assert(std::is_sorted(std::begin(RadicalIdeographs), std::end(RadicalIdeographs),
                             [](Equivalent a, Equivalent b) { return a.radical < b.radical; }));

constexpr std::string_view CMapStart = "/CIDInit /ProcSet findresource begin";
constexpr std::string_view StreamKeyword = "stream";
constexpr std::string_view EndStream = "endstream";
constexpr std::string_view BeginSection = "beginbf";
constexpr std::string_view HexDigits = "0123456789ABCDEF";

char16_t ideographOf(char16_t unit)
{
    const auto at = std::lower_bound(std::begin(RadicalIdeographs), std::end(RadicalIdeographs), unit,
                                     [](Equivalent entry, char16_t code) { return entry.radical < code; });
    return at != std::end(RadicalIdeographs) && at->radical == unit ? at->ideograph : unit;
}

bool isPdfSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The text of one ToUnicode CMap, read token by token and rewritten in place.
class CMapRewriter {
public:
    CMapRewriter(std::span<char> pdf, std::size_t begin, std::size_t end) : pdf_(pdf), at_(begin), end_(end) {}

    std::size_t rewriteSections()
    {
        const std::string_view text(pdf_.data(), end_);
        while ((at_ = text.find(BeginSection, at_)) != std::string_view::npos) {
            at_ += BeginSection.size();
            if (keyword("range")) rewriteRanges();
            else if (keyword("char")) rewriteChars();
        }
        return rewritten_;
    }

private:
    // A hex string's digits: [first, last) inside the angle brackets.
    struct Hex {
        std::size_t first = 0;
        std::size_t last = 0;
    };

    void skipSpace()
    {
        while (at_ < end_ && isPdfSpace(pdf_[at_])) ++at_;
    }

    bool keyword(std::string_view word)
    {
        if (std::string_view(pdf_.data() + at_, end_ - at_).substr(0, word.size()) != word) return false;
        const std::size_t after = at_ + word.size();
        if (after < end_ && !isPdfSpace(pdf_[after])) return false;
        at_ = after;
        return true;
    }

    bool atKeyword(std::string_view word)
    {
        skipSpace();
        return keyword(word);
    }

    bool punctuation(char c)
    {
        skipSpace();
        if (at_ >= end_ || pdf_[at_] != c) return false;
        ++at_;
        return true;
    }

    bool hex(Hex& read)
    {
        if (!punctuation('<')) return false;
        read.first = at_;
        while (at_ < end_ && pdf_[at_] != '>') ++at_;
        if (at_ >= end_) return false;
        read.last = at_++;
        return true;
    }

    bool sameCode(Hex a, Hex b) const
    {
        const std::string_view text(pdf_.data(), pdf_.size());
        return std::equal(text.begin() + a.first, text.begin() + a.last, text.begin() + b.first,
                          text.begin() + b.last, [](char x, char y) { return hexValue(x) == hexValue(y); });
    }

    // A destination is one or more UTF-16 code units, four hex digits each;
    // a radical is never a surrogate, so each unit is mapped on its own. One
    // written any other way is left as it is.
    void rewriteDestination(Hex destination)
    {
        const std::string_view digits(pdf_.data() + destination.first, destination.last - destination.first);
        const auto isDigit = [](char c) { return hexValue(c) >= 0; };
        if (digits.size() % 4 != 0 || !std::all_of(digits.begin(), digits.end(), isDigit)) return;
        for (std::size_t unit = destination.first; unit < destination.last; unit += 4) {
            unsigned code = 0;
            for (std::size_t digit = unit; digit < unit + 4; ++digit)
                code = code * 16 + static_cast<unsigned>(hexValue(pdf_[digit]));
            const auto named = static_cast<char16_t>(code);
            const char16_t ideograph = ideographOf(named);
            if (ideograph == named) continue;
            for (std::size_t digit = 0; digit < 4; ++digit)
                pdf_[unit + digit] = HexDigits[(ideograph >> (12 - 4 * digit)) & 0xFu];
            ++rewritten_;
        }
    }

    // "<lo> <hi> [<u> ...]" names each glyph of the run; "<lo> <lo> <u>" one
    // glyph. "<lo> <hi> <u>" with lo below hi names the run u, u+1, ... and is
    // written only for ten or more glyphs whose text runs on in code order:
    // ten radicals with consecutive code points, used in that order, never
    // occur in real text, so such a range is left as it is.
    void rewriteRanges()
    {
        Hex low, high, destination;
        while (!atKeyword("endbfrange")) {
            if (!hex(low) || !hex(high)) return;
            if (punctuation('[')) {
                while (!punctuation(']')) {
                    if (!hex(destination)) return;
                    rewriteDestination(destination);
                }
            } else {
                if (!hex(destination)) return;
                if (sameCode(low, high)) rewriteDestination(destination);
            }
        }
    }

    void rewriteChars()
    {
        Hex glyph, destination;
        while (!atKeyword("endbfchar")) {
            if (!hex(glyph) || !hex(destination)) return;
            rewriteDestination(destination);
        }
    }

    std::span<char> pdf_;
    std::size_t at_;
    std::size_t end_;
    std::size_t rewritten_ = 0;
};

// Whether the "stream" keyword at `at` opens a stream: a dictionary before it.
bool opensStream(std::string_view pdf, std::size_t at)
{
    std::size_t before = at;
    while (before > 0 && isPdfSpace(pdf[before - 1])) --before;
    return before >= 2 && pdf.substr(before - 2, 2) == ">>";
}

// Where the data of the stream opened at `at` begins: after the end of line
// that follows the keyword; npos when none follows.
std::size_t streamData(std::string_view pdf, std::size_t at)
{
    std::size_t data = at + StreamKeyword.size();
    if (pdf.substr(data, 2) == "\r\n") return data + 2;
    if (pdf.substr(data, 1) == "\n") return data + 1;
    return std::string_view::npos;
}

// The number of the object whose stream keyword is at `at`, from the
// "N G obj" that opens it; empty when none can be read.
std::string_view objectNumber(std::string_view pdf, std::size_t at)
{
    const std::size_t obj = pdf.rfind(" obj", at);
    if (obj == std::string_view::npos) return {};
    std::size_t first = obj;
    const auto skipBack = [&](auto test) {
        while (first > 0 && test(pdf[first - 1])) --first;
    };
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    skipBack(isDigit);  // the generation
    skipBack(isPdfSpace);
    const std::size_t last = first;
    skipBack(isDigit);
    return pdf.substr(first, last - first);
}

// The base font name of the font whose dictionary names object `number` as
// its ToUnicode CMap, without the subset tag ("ABCDEF+"); empty when no font
// names it.
std::string_view fontOfCMap(std::string_view pdf, std::string_view number)
{
    if (number.empty()) return {};
    const std::string reference = std::string("/ToUnicode ") + std::string(number) + " 0 R";
    const std::size_t named = pdf.find(reference);
    if (named == std::string_view::npos) return {};
    const std::size_t baseFont = pdf.rfind("/BaseFont", named);
    const std::size_t objectEnd = pdf.rfind("endobj", named);
    if (baseFont == std::string_view::npos || (objectEnd != std::string_view::npos && objectEnd > baseFont)) return {};
    std::size_t first = pdf.find('/', baseFont + 1);
    if (first == std::string_view::npos) return {};
    ++first;
    std::size_t last = first;
    while (last < pdf.size() && !isPdfSpace(pdf[last]) && std::string_view("/<>[]()").find(pdf[last]) == std::string_view::npos)
        ++last;
    std::string_view name = pdf.substr(first, last - first);
    if (const std::size_t plus = name.find('+'); plus != std::string_view::npos) name.remove_prefix(plus + 1);
    return name;
}

// The radicals and variants above are how the Noto CJK faces (Noto Serif
// CJK, Noto Sans CJK, Noto Sans Mono CJK) share their glyphs; another face,
// such as Windows' SimSun, may draw a radical with a glyph of its own, which
// must keep its name.
bool madeForFont(std::string_view baseFont)
{
    return baseFont.starts_with("Noto") && baseFont.find("CJK") != std::string_view::npos;
}

}  // namespace

std::size_t nameGlyphsByIdeographs(std::span<char> pdf)
{
    const std::string_view text(pdf.data(), pdf.size());
    std::size_t rewritten = 0;
    std::size_t at = 0;
    while ((at = text.find(StreamKeyword, at)) != std::string_view::npos) {
        const std::size_t data = opensStream(text, at) ? streamData(text, at) : std::string_view::npos;
        at += StreamKeyword.size();
        if (data == std::string_view::npos || text.substr(data, CMapStart.size()) != CMapStart) continue;
        const std::size_t end = text.find(EndStream, data);
        if (end == std::string_view::npos) break;
        if (madeForFont(fontOfCMap(text, objectNumber(text, at))))
            rewritten += CMapRewriter(pdf, data + CMapStart.size(), end).rewriteSections();
        at = end + EndStream.size();
    }
    return rewritten;
}

}  // namespace book
