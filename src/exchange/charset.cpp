#include "exchange/charset.h"

#include <algorithm>
#include <array>
#include <optional>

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

// The letters without accent of U+00C0 to U+017F, sixteen a line.
constexpr std::string_view kLatinBase =
    "AAAAAAACEEEEIIII"   // U+00C0
    "DNOOOOOxOUUUUYTs"   // U+00D0
    "aaaaaaaceeeeiiii"   // U+00E0
    "dnooooo/ouuuuyty"   // U+00F0
    "AaAaAaCcCcCcCcDd"   // U+0100
    "DdEeEeEeEeEeGgGg"   // U+0110
    "GgGgHhHhIiIiIiIi"   // U+0120
    "IiIiJjKkkLlLlLlL"   // U+0130
    "lLlNnNnNnnNnOoOo"   // U+0140
    "OoOoRrRrRrSsSsSs"   // U+0150
    "SsTtTtTtUuUuUuUu"   // U+0160
    "UuUuWwYyYZzZzZzs";  // U+0170
static_assert(kLatinBase.size() == 0x180 - 0xC0);

// Letters written with two, and the marks and blanks other writing uses.
struct Replacement {
  char32_t ch;
  const char* text;
};
constexpr Replacement kReplacements[] = {
    {0x00DE, "Th"}, {0x00FE, "th"}, {0x0132, "IJ"}, {0x0133, "ij"},  {0x0152, "OE"}, {0x0153, "oe"},
    {0x0218, "S"},  {0x0219, "s"},  {0x021A, "T"},  {0x021B, "t"},   {0x2018, "'"},  {0x2019, "'"},
    {0x201A, "'"},  {0x201B, "'"},  {0x2032, "'"},  {0x201C, "\""},  {0x201D, "\""}, {0x201E, "\""},
    {0x201F, "\""}, {0x2033, "\""}, {0x2010, "-"},  {0x2011, "-"},   {0x2012, "-"},  {0x2013, "-"},
    {0x2014, "-"},  {0x2015, "-"},  {0x2212, "-"},  {0x2026, "..."}, {0x2002, " "},  {0x2003, " "},
    {0x2009, " "},  {0x202F, " "},  {0x200B, ""},   {0xFEFF, ""},
};

// A letter and a combining accent after it, and the letter they make.
struct Composition {
  char32_t base;
  char32_t mark;
  char32_t letter;
};
constexpr Composition kCompositions[] = {
    {'A', 0x300, 0xC0}, {'E', 0x300, 0xC8}, {'I', 0x300, 0xCC}, {'O', 0x300, 0xD2},
    {'U', 0x300, 0xD9}, {'a', 0x300, 0xE0}, {'e', 0x300, 0xE8}, {'i', 0x300, 0xEC},
    {'o', 0x300, 0xF2}, {'u', 0x300, 0xF9}, {'A', 0x301, 0xC1}, {'E', 0x301, 0xC9},
    {'I', 0x301, 0xCD}, {'O', 0x301, 0xD3}, {'U', 0x301, 0xDA}, {'Y', 0x301, 0xDD},
    {'a', 0x301, 0xE1}, {'e', 0x301, 0xE9}, {'i', 0x301, 0xED}, {'o', 0x301, 0xF3},
    {'u', 0x301, 0xFA}, {'y', 0x301, 0xFD}, {'A', 0x302, 0xC2}, {'E', 0x302, 0xCA},
    {'I', 0x302, 0xCE}, {'O', 0x302, 0xD4}, {'U', 0x302, 0xDB}, {'a', 0x302, 0xE2},
    {'e', 0x302, 0xEA}, {'i', 0x302, 0xEE}, {'o', 0x302, 0xF4}, {'u', 0x302, 0xFB},
    {'A', 0x303, 0xC3}, {'N', 0x303, 0xD1}, {'O', 0x303, 0xD5}, {'a', 0x303, 0xE3},
    {'n', 0x303, 0xF1}, {'o', 0x303, 0xF5}, {'A', 0x308, 0xC4}, {'E', 0x308, 0xCB},
    {'I', 0x308, 0xCF}, {'O', 0x308, 0xD6}, {'U', 0x308, 0xDC}, {'a', 0x308, 0xE4},
    {'e', 0x308, 0xEB}, {'i', 0x308, 0xEF}, {'o', 0x308, 0xF6}, {'u', 0x308, 0xFC},
    {'y', 0x308, 0xFF}, {'A', 0x30A, 0xC5}, {'a', 0x30A, 0xE5}, {'C', 0x327, 0xC7},
    {'c', 0x327, 0xE7},
};

bool IsCombiningMark(char32_t ch) {
  return ch >= 0x300 && ch < 0x370;
}

// The character that starts at `at` of valid or invalid UTF-8, and where the
// next one starts; nothing for a byte that starts no character.
std::optional<char32_t> NextUtf8(std::string_view text, size_t* at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(*at);
  if (lead < 0x80) {
    ++*at;
    return lead;
  }
  int length = 0;
  char32_t ch = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead < 0xE0) {
    length = 2, ch = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    length = 3, ch = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    length = 4, ch = lead & 0x07, least = 0x10000;
  }
  if (length == 0 || *at + static_cast<size_t>(length) > text.size()) {
    ++*at;
    return std::nullopt;
  }
  for (int i = 1; i < length; ++i) {
    const unsigned char next = byte(*at + static_cast<size_t>(i));
    if ((next & 0xC0) != 0x80) {
      ++*at;
      return std::nullopt;
    }
    ch = (ch << 6) | (next & 0x3F);
  }
  if (ch < least || ch > 0x10FFFF || (ch >= 0xD800 && ch < 0xE000)) {
    ++*at;
    return std::nullopt;
  }
  *at += static_cast<size_t>(length);
  return ch;
}

bool IsUtf8(std::string_view bytes) {
  for (size_t at = 0; at < bytes.size();) {
    if (static_cast<unsigned char>(bytes[at]) < 0x80) {
      ++at;
    } else if (!NextUtf8(bytes, &at)) {
      return false;
    }
  }
  return true;
}

// What code page 437 stores for a character it lacks.
std::string ReplacementFor(char32_t ch) {
  for (const Replacement& r : kReplacements) {
    if (r.ch == ch) return r.text;
  }
  if (ch >= 0xC0 && ch < 0x180) return std::string(1, kLatinBase[ch - 0xC0]);
  return "?";
}

void Note(std::vector<Substitution>* substitutions, Substitution s) {
  if (substitutions == nullptr) return;
  if (std::find(substitutions->begin(), substitutions->end(), s) == substitutions->end()) {
    substitutions->push_back(std::move(s));
  }
}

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
  if (charset == Charset::utf8 && IsUtf8(bytes)) return std::string(bytes);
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

std::string Cp437TextToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendCp437AsUtf8(out, text);
  return out;
}

void AppendCp437AsUtf8(std::string& out, std::string_view text) {
  size_t run = 0;  // the start of the printable ASCII not yet appended, which is itself
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 32 && c < 127) continue;
    out.append(text.substr(run, i - run));
    platform::AppendUtf8(out, platform::Cp437ToUnicode(c));
    run = i + 1;
  }
  out.append(text.substr(run));
}

std::string Utf8ToCp437(std::string_view utf8, std::vector<Substitution>* substitutions) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    // Printable ASCII that no combining accent follows (U+0300 to U+036F
    // begin with 0xCC or 0xCD) is itself.
    size_t run = at;
    while (run < utf8.size() && static_cast<unsigned char>(utf8[run]) >= 32 &&
           static_cast<unsigned char>(utf8[run]) < 127) {
      ++run;
    }
    if (run < utf8.size() && run > at && (utf8[run] == '\xCC' || utf8[run] == '\xCD')) --run;
    if (run > at) {
      out.append(utf8.substr(at, run - at));
      at = run;
      continue;
    }
    const size_t start = at;
    const std::optional<char32_t> read = NextUtf8(utf8, &at);
    if (!read) {
      Note(substitutions, {"\xEF\xBF\xBD", "?"});  // shown as the replacement character
      out += '?';
      continue;
    }
    char32_t ch = *read;
    std::string original(utf8.substr(start, at - start));
    // A letter written with a combining accent after it is the accented letter.
    size_t next = at;
    const std::optional<char32_t> following =
        at < utf8.size() ? NextUtf8(utf8, &next) : std::nullopt;
    if (following && IsCombiningMark(*following)) {
      for (const Composition& c : kCompositions) {
        if (c.base == ch && c.mark == *following) {
          ch = c.letter;
          original = utf8.substr(start, next - start);
          at = next;
          break;
        }
      }
    }
    if (ch == '\r' && at < utf8.size() && utf8[at] == '\n') continue;  // CR LF is one line end
    if (ch == '\t' || ch == '\n' || ch == '\r') {
      out += ' ';
      continue;
    }
    if (const std::optional<unsigned char> code = platform::UnicodeToCp437(ch)) {
      out += static_cast<char>(*code);
      continue;
    }
    std::string stored = IsCombiningMark(ch) ? std::string() : ReplacementFor(ch);
    Note(substitutions, {original, stored});
    out += stored;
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
