// The PC character set (code page 437) and its way to the terminal: the
// Unicode glyph of every code, an ASCII stand-in for terminals that cannot
// show Unicode, and the way back from typed characters.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace tellara::platform {

// The glyph each code shows on a PC screen. Codes 1-31 and 127 are the
// pictures the PC shows for them (16 is ►, 24 is ↑); code 0 shows a blank,
// 255 a no-break space.
extern const std::array<char32_t, 256> kCp437Unicode;

// A printable ASCII character standing in for each code where the terminal
// cannot show Unicode; a visible glyph never becomes a blank.
extern const std::array<char, 256> kCp437Ascii;

inline char32_t Cp437ToUnicode(unsigned char code) {
  return kCp437Unicode[code];
}
inline char Cp437ToAscii(unsigned char code) {
  return kCp437Ascii[code];
}

// The code of a typed character: ASCII 32-126 as it is, and characters the
// table holds at codes 128-255. Glyphs of the control codes (1-31, 127) are
// never given back, so that typing ► cannot act as Ctrl-P.
std::optional<unsigned char> UnicodeToCp437(char32_t ch);

// Appends the UTF-8 form of `ch`.
void AppendUtf8(std::string& out, char32_t ch);

// Converts UTF-8 text from the system (a path) to code page 437; a character
// the code page lacks, a control character or a byte that is not UTF-8
// becomes "?".
std::string Utf8ToCp437(const std::string& text);

// Converts code page 437 text to UTF-8 for the print spooler. Line feed,
// carriage return and form feed stay control characters; every other code
// becomes its glyph.
std::string Cp437ToUtf8(const std::string& text);

}  // namespace tellara::platform
