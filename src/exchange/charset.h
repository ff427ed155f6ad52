// The text of the files TELLARA exchanges with other programs: UTF-8 (or one
// of the older character sets phones write) outside, code page 437 inside.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tellara {

// A character set a vCard may name in its CHARSET parameter.
enum class Charset { utf8, latin1, windows1252 };

// The character set a CHARSET parameter names; UTF-8 for names it does not
// know. `known` is false for those.
Charset CharsetNamed(std::string_view name, bool* known = nullptr);

// `bytes` in `charset` as UTF-8. Bytes that are not UTF-8 where UTF-8 is
// expected are read as Windows-1252, the usual other meaning of such files.
std::string ToUtf8(std::string_view bytes, Charset charset);

// Code page 437 text as UTF-8: every code becomes the glyph it shows on a PC
// screen, so that no control character reaches the file.
std::string Cp437TextToUtf8(std::string_view text);
// The same, appended to `out`.
void AppendCp437AsUtf8(std::string& out, std::string_view text);

// A character that code page 437 lacks and what was stored for it.
struct Substitution {
  std::string original;  // the character, in UTF-8
  std::string stored;    // its replacement, in code page 437: a letter without accent, or "?"
  bool operator==(const Substitution&) const = default;
};

// UTF-8 text in code page 437. Tabs and line ends become blanks; a character
// code page 437 lacks becomes the closest letter without accent (ł gives l,
// Ő gives O), the plain form of a quotation mark or dash, or "?", and is
// added to `substitutions` unless it is there already.
std::string Utf8ToCp437(std::string_view utf8, std::vector<Substitution>* substitutions);

// The upper-case form of a code page 437 text for comparing without regard
// to case: a to z and the accented letters that have both cases (ä and Ä).
std::string FoldCase(std::string_view cp437);

}  // namespace tellara
