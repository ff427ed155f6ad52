#include "exchange/charset.h"

#include <algorithm>
#include <array>

#include "core/text.h"
#include "platform/cp437.h"

namespace tellara {
namespace {

// Windows-1252 codes 128 to 159; 0 where the code is unassigned (read as
// the Latin-1 control of that number, which code page 437 lacks).
constexpr std::array<char32_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

Charset CharsetNamed(std::string_view name, bool* known) {
  const std::string upper = UpperCase(name);
  if (known != nullptr) *known = true;
  if (upper == "UTF-8" || upper == "UTF8" || upper == "US-ASCII" || upper == "ASCII") {
    return Charset::utf8;
  }
  if (upper == "ISO-8859-1" || upper == "ISO8859-1" || upper == "LATIN1" || upper == "LATIN-1") {
    return Charset::latin1;
  }
  if (upper == "WINDOWS-1252" || upper == "CP1252") return Charset::windows1252;
  if (known != nullptr) *known = false;
  return Charset::utf8;
}

std::string ToUtf8(std::string_view bytes, Charset charset) {
  if (charset == Charset::utf8 && platform::IsUtf8(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (unsigned char c : bytes) {
    char32_t ch = c;
    if (c >= 0x80 && c < 0xA0 && charset != Charset::latin1 && kWindows1252High[c - 0x80] != 0) {
      ch = kWindows1252High[c - 0x80];
    }
    platform::AppendUtf8(out, ch);
  }
  return out;
}

std::string FoldCase(std::string_view cp437) {
  // Lower-case letters of code page 437 beyond ASCII and their capitals.
  constexpr std::pair<unsigned char, unsigned char> kPairs[] = {
      {135, 128}, {129, 154}, {130, 144}, {132, 142},
      {134, 143}, {145, 146}, {148, 153}, {164, 165},
  };
  std::string out = UpperCase(cp437);
  for (char& c : out) {
    for (const auto& [lower, upper] : kPairs) {
      if (static_cast<unsigned char>(c) == lower) c = static_cast<char>(upper);
    }
  }
  return out;
}

}  // namespace tellara
