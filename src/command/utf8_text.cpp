/*
 * Converts between UTF-8 bytes and code points. decodeUtf8 judges a single sequence, and
 * utf8Characters walks a whole text with it, putting U+FFFD where it fails; utf8Text goes the
 * other way through appendUtf8. Valid text survives the round trip unchanged, while an invalid
 * byte such as FF comes back as EF BF BD.
 */
#include "utf8_text.h"

namespace command {

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

}  // namespace

// The position must lie inside the text, since the lead byte is read before any length check. For
// example E5 A1 91 gives 5, then 0x161, then 0x5851.
std::optional<Utf8Character> decodeUtf8(std::string_view text, std::size_t position)
{
    const auto lead = static_cast<unsigned char>(text[position]);
    if (lead < 0x80) return Utf8Character{lead, position + 1};
    std::size_t length = 0;
    char32_t code = 0;
    char32_t smallest = 0;  // below it the form is overlong
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    // Subtracting from the size cannot overflow, as adding the length to the position could.
    if (text.size() - position < length) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
        const auto byte = static_cast<unsigned char>(text[position + k]);
        if (!isContinuation(byte)) return std::nullopt;
        code = (code << 6) | (byte & 0x3F);
    }
    // C0 80, for example, yields 0, which is below 0x80 and so refused as overlong.
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    return Utf8Character{code, position + length};
}

// The code is not checked, so callers pass valid code points. U+3000 is written as E3 80 80.
void appendUtf8(std::string& text, char32_t code)
{
    const auto byte = [&](char32_t bits) { text += static_cast<char>(bits); };
    if (code < 0x80) {
        byte(code);
    } else if (code < 0x800) {
        byte(0xC0 | (code >> 6));
        byte(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        byte(0xE0 | (code >> 12));
        byte(0x80 | ((code >> 6) & 0x3F));
        byte(0x80 | (code & 0x3F));
    } else {
        byte(0xF0 | (code >> 18));
        byte(0x80 | ((code >> 12) & 0x3F));
        byte(0x80 | ((code >> 6) & 0x3F));
        byte(0x80 | (code & 0x3F));
    }
}

std::u32string utf8Characters(std::string_view text)
{
    std::u32string characters;
    std::size_t position = 0;
    while (position < text.size()) {
        if (const std::optional<Utf8Character> character = decodeUtf8(text, position)) {
            characters += character->code;
            position = character->next;
        } else {
            characters += ReplacementCharacter;
            // Moving on by one byte keeps a valid character that follows: E5 41 gives U+FFFD and
            // then "A".
            ++position;
        }
    }
    return characters;
}

std::string utf8Text(std::u32string_view characters)
{
    std::string text;
    text.reserve(characters.size());
    for (const char32_t code : characters) appendUtf8(text, code);
    return text;
}

bool isSpaceCharacter(char32_t code)
{
    if ((code >= 0x09 && code <= 0x0D) || code == 0x20 || code == 0x85 || code == 0xA0) return true;
    return code == 0x1680 || (code >= 0x2000 && code <= 0x200A) || code == 0x2028 || code == 0x2029 ||
           code == 0x202F || code == 0x205F || code == 0x3000;
}

}  // namespace command
