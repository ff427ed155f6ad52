// Text helpers every layer uses: trimming, upper case and the numeric value
// of a text, on the program's 8-bit code page 437 strings.
#pragma once

#include <string>
#include <string_view>

namespace tellara {

// The text without its trailing blanks / leading blanks / both.
std::string TrimRight(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string Trim(std::string_view text);
// A value typed on a form as the screens store it: zero bytes (which old
// records and the options file may hold) count as blanks, and the blanks at
// both ends are removed.
std::string CleanValue(std::string_view text);
// The letters a to z upper-cased; every other byte stays as it is.
std::string UpperCase(std::string_view text);

// The numeric value of a text as the program reads numbers: leading blanks
// skipped, then an optional sign and the digits up to the first other
// character; no digits read as 0.
long NumericValue(std::string_view text);

// A value read from a file as a message may show it: printable characters
// kept, every other byte (zero bytes, line ends, bytes above 126) shown as
// "?", and a value longer than `width` cut to its first `width` characters
// followed by "...".
std::string MessageExcerpt(std::string_view value, size_t width = 24);

// The ending of an ordinal number: "st", "nd", "rd" after 1, 2 and 3 (21st,
// 102nd), "th" after the rest and after 11, 12 and 13 (11th, 112th).
std::string OrdinalSuffix(long n);

}  // namespace tellara
