#include "report_name.h"

#include <cstddef>
#include <string_view>

namespace sprinkler {

std::string withReportExtension(std::string name)
{
    for (std::size_t i = name.size(); i-- > 0;) {
        const char c = name[i];
        if (c == '.') return name;
        if (c == '\\' || c == ':' || c == '/') break;
    }
    return name + ".dat";
}

namespace {

constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";

// The length of the valid UTF-8 sequence at the start of `bytes`, or 0.
std::size_t validSequenceLength(std::string_view bytes)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const auto continuation = [&](std::size_t i) { return i < bytes.size() && (byte(i) & 0xC0) == 0x80; };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!continuation(1) || !continuation(2)) return 0;
        // No overlong forms and no surrogates.
        if (lead == 0xE0 && byte(1) < 0xA0) return 0;
        if (lead == 0xED && byte(1) >= 0xA0) return 0;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3)) return 0;
        if (lead == 0xF0 && byte(1) < 0x90) return 0;
        if (lead == 0xF4 && byte(1) >= 0x90) return 0;
        return 4;
    }
    return 0;
}

}  // namespace

std::string shownReportName(const std::string& name)
{
    std::string shown;
    shown.reserve(name.size());
    std::string_view rest = name;
    while (!rest.empty()) {
        const std::size_t length = validSequenceLength(rest);
        // A control character (a line feed typed into a name) would break
        // the report's first line: it shows as the replacement too.
        const unsigned char first = static_cast<unsigned char>(rest.front());
        if (length == 0 || first < 0x20 || first == 0x7F) {
            shown += ReplacementCharacter;
            rest.remove_prefix(1);
            continue;
        }
        shown += rest.substr(0, length);
        rest.remove_prefix(length);
    }
#ifdef _WIN32
    for (char& c : shown) {
        if (c == '/') c = '\\';
    }
    // Windows drops the dots and blanks that end a file name ("r." is
    // written as "r"): the line names the file really written.
    const std::size_t lastPart = shown.find_last_of("\\:") + 1;
    const std::size_t kept = shown.find_last_not_of(". ");
    const bool onlyDots = kept == std::string::npos || kept < lastPart;
    if (!onlyDots) shown.erase(kept + 1);
#endif
    return shown;
}

}  // namespace sprinkler
