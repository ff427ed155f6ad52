// The character sets of the files TELLARA exchanges with other programs:
// UTF-8 or one of the older sets phones write, which platform/cp437.h takes
// on to code page 437.
#pragma once

#include <string>
#include <string_view>

namespace tellara {

// A character set a vCard may name in its CHARSET parameter.
enum class Charset { utf8, latin1, windows1252 };

// The character set a CHARSET parameter names; UTF-8 for names it does not
// know. `known` is false for those.
Charset CharsetNamed(std::string_view name, bool* known = nullptr);

// `bytes` in `charset` as UTF-8. Bytes that are not UTF-8 where UTF-8 is
// expected are read as Windows-1252, the usual other meaning of such files.
std::string ToUtf8(std::string_view bytes, Charset charset);

// The upper-case form of a code page 437 text for comparing without regard
// to case: a to z and the accented letters that have both cases (ä and Ä).
std::string FoldCase(std::string_view cp437);

}  // namespace tellara
