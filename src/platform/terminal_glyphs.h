// How the terminal shows code page 437 where the locale's character set is
// not UTF-8 (ISO-8859-1, say): each character the set has goes out in it, and
// only those it lacks are drawn with the terminal's alternate character set
// (lines, blocks) or stand in as ASCII.
#pragma once

#include <array>

namespace tellara::platform {

// For each code page 437 code, the Unicode character to show it as in the
// character set `charset` (its iconv name, as nl_langinfo(CODESET) gives it:
// "ISO-8859-1", "ANSI_X3.4-1968"), or 0 where the set lacks it. A character
// counts as had only when the set writes it without control bytes (C0, DEL,
// the escape of a shift sequence), so that what goes out is always something
// the terminal draws. (Bytes 0x80 to 0x9F are characters in the sets that
// write any character there, such as KOI8-R.) Code 0 is the blank. An unknown
// character set has the ASCII characters only.
std::array<char32_t, 256> LocaleGlyphs(const char* charset);

// The letter by which the terminal's alternate character set (the VT100 line
// drawing that ncurses calls ACS) names the glyph for `code`: lines and
// corners (double and mixed lines as the single forms), blocks, arrows and a
// few symbols; 0 for a code it has no glyph for.
char AlternateLetter(unsigned char code);

}  // namespace tellara::platform
