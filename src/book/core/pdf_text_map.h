#pragma once

#include <cstddef>
#include <span>

namespace book {

// Names the book's Chinese glyphs by their unified ideographs in the text a
// reader copies or searches out of the PDF. The CJK faces draw a Kangxi
// radical (⽣) or a radicals-supplement character (⻚) with the very glyph of
// its ideograph (生, 页), the sans faces a few rare variants too (㬵 as 胶),
// and the PDF writer names each glyph in a font's ToUnicode CMap by the lowest
// code point that maps to it: the radical or the variant. This rewrites,
// inside every ToUnicode CMap of `pdf` that belongs to a Noto CJK face (the
// faces whose glyphs these are), each such code point named as a
// glyph's text by its ideograph, in place and with the same length, so that no
// object offset, stream length or cross-reference entry moves. The glyph codes
// and every other stream stay as they are. Returns the number of code points
// rewritten.
std::size_t nameGlyphsByIdeographs(std::span<char> pdf);

}  // namespace book
