// The PC character set (code page 437) and its way to the terminal: the
// Unicode glyph of every code, an ASCII stand-in for terminals that cannot
// show Unicode, and the way back from typed characters.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Whether `bytes` are UTF-8.
bool IsUtf8(std::string_view bytes);

// A character that code page 437 lacks and what was stored for it.
struct Cp437Substitution {
  std::string original;  // the character, in UTF-8
  std::string stored;    // its replacement, in code page 437: a letter without accent, or "?"
  bool operator==(const Cp437Substitution&) const = default;
};

// Whether `text` is printable ASCII alone (codes 32 to 126), which
// Utf8ToCp437 gives back as it is.
inline bool IsPrintableAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) >= 127) return false;
  }
  return true;
}

// Converts UTF-8 text from outside (a path, an imported contact) to code
// page 437. Tabs and line ends become blanks; a character the code page
// lacks becomes the closest letter without accent (ł gives l, Ő gives O), the
// plain form of a typographic quote or dash, or "?", as do a control
// character and a byte that is not UTF-8; each one is added to
// `substitutions`, when given, unless it is there already.
std::string Utf8ToCp437(std::string_view text,
                        std::vector<Cp437Substitution>* substitutions = nullptr);

// Code page 437 text as UTF-8 with every code, line ends too, the glyph it
// shows on a PC screen, so that no control character leaves the program
// (files written for other programs).
std::string Cp437ToUtf8AllGlyphs(std::string_view text);
// The same, appended to `out`.
void AppendCp437AsUtf8(std::string& out, std::string_view text);

// Converts code page 437 text to UTF-8 for the print spooler and standard
// output, keeping the line ends: line feed, carriage return and form feed
// (the end of a page) stay control characters; every other code becomes
// its glyph.
std::string Cp437ToUtf8KeepingLineEnds(const std::string& text);

}  // namespace tellara::platform
