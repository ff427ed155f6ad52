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

// Text as it may go to a terminal or down a pipe (standard output and
// standard error), in UTF-8: every control character is shown in caret
// notation instead of acting. The C0 codes and DEL become ^@ to ^_ and ^?
// (escape ^[, tab ^I, line feed ^J, form feed ^L), the C1 codes U+0080 to
// U+009F the escape a terminal reads them as (U+009B, a one-character control
// sequence introducer, becomes ^[[), and a byte that is not UTF-8 becomes "?".
// Every other character stays as it is.
std::string PrintableText(std::string_view utf8);
// The same for code page 437 text (the fields of a record), turned into
// UTF-8: codes 1 to 31 and 127 in caret notation, code 0 the blank it shows
// on the screen, every other code the character it shows on the screen.
std::string PrintableRecordText(std::string_view cp437);

// The ending of an ordinal number: "st", "nd", "rd" after 1, 2 and 3 (21st,
// 102nd), "th" after the rest and after 11, 12 and 13 (11th, 112th).
std::string OrdinalSuffix(long n);

}  // namespace tellara
