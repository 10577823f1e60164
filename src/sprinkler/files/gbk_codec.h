#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sprinkler {

// GBK as code page 936 holds it, the encoding of the report file, converted
// from and to UTF-8 through the system's own converter (iconv, or the
// Windows code-page functions), so that both systems give the same bytes.
//
// A character GBK cannot hold becomes "?", one for each character, except
// the invisible format characters (soft hyphen, zero-width and joining
// characters, direction marks, variation selectors), which are left out:
// a file name of any characters still gives a report.

// Nothing when the text is not valid UTF-8 or the converter fails.
std::optional<std::string> utf8ToGbk(std::string_view utf8);

// Nothing when the bytes are not GBK or the converter fails.
std::optional<std::string> gbkToUtf8(std::string_view gbk);

// As gbkToUtf8, with every byte sequence that is not GBK shown as U+FFFD,
// the replacement character; nothing only when the converter fails.
std::optional<std::string> gbkToUtf8Replacing(std::string_view gbk);

// The length of the run of ASCII characters at the start of a text, which
// stand for themselves in both encodings.
std::size_t asciiLength(std::string_view text);

// Whether the bytes are valid UTF-8 (no overlong forms, no surrogates).
bool isValidUtf8(std::string_view text);

}  // namespace sprinkler
