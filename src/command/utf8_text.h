#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Walking a UTF-8 text one character at a time. Command-line arguments are
// byte strings that need not be UTF-8, so every walk says what it does with
// a byte that starts no valid sequence.
namespace command {

// The character that starts at `position`, and the position after it; or
// nothing when the bytes there are not a valid UTF-8 sequence (an overlong
// form, a surrogate, beyond U+10FFFF, cut short).
struct Utf8Character {
    char32_t code;
    std::size_t next;
};
std::optional<Utf8Character> decodeUtf8(std::string_view text, std::size_t position);

void appendUtf8(std::string& text, char32_t code);

// The characters of a text; each byte that starts no valid sequence counts as
// one character U+FFFD.
std::u32string utf8Characters(std::string_view text);
std::string utf8Text(std::u32string_view characters);

// A blank in Unicode's sense: the ASCII blanks and line ends, U+0085, and the
// space, line and paragraph separators. The help's line breaks and the
// trimming of option values count these.
bool isSpaceCharacter(char32_t code);

}  // namespace command
