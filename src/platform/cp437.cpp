#include "platform/cp437.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tellara::platform {

namespace {

// The four steps below cover codes 0-31, 32-126, 127 and 128-255, so no entry keeps its initial
// zero. Being constexpr, the result can be computed at compile time, so that the table is ready
// before other static objects that might use it are constructed.
constexpr std::array<char32_t, 256> BuildUnicode() {
  std::array<char32_t, 256> t{};
  constexpr char32_t kLow[32] = {
      0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 0-7
      0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 8-15
      0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 16-23
      0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 24-31
  };
  constexpr char32_t kHigh[128] = {
      0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128
      0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 136
      0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144
      0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 152
      0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160
      0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 168
      0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176
      0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // 184
      0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192
      0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 200
      0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208
      0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // 216
      0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 224
      0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // 232
      0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 240
      0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // 248
  };
  for (int i = 0; i < 32; ++i) t[i] = kLow[i];
  for (int i = 32; i < 127; ++i) t[i] = static_cast<char32_t>(i);
  t[127] = 0x2302;
  for (int i = 0; i < 128; ++i) t[128 + i] = kHigh[i];
  return t;
}

constexpr std::array<char, 256> BuildAscii() {
  std::array<char, 256> t{};
  constexpr char kLow[] =
      " oo*****#o#mfdd*><|!PS_|^v><L-^v";  // 0-31 (index 0 is the blank of code 0)
  constexpr char kHigh[] =
      "CueaaaaceeeiiiAA"   // 128
      "EaAooouuyOUcLYPf"   // 144
      "aiounNao?--%%!<>"   // 160
      ":##|++++++|+++++"   // 176
      "++++-++++++++=++"   // 192
      "+++++++++++#_||-"   // 208
      "aBGpSsutFOOd8fen"   // 224
      "=+><()/~o..vn2# ";  // 240
  static_assert(sizeof(kLow) == 33 && sizeof(kHigh) == 129);
  for (int i = 0; i < 32; ++i) t[i] = kLow[i];
  for (int i = 32; i < 127; ++i) t[i] = static_cast<char>(i);
  t[127] = '^';
  for (int i = 0; i < 128; ++i) t[128 + i] = kHigh[i];
  return t;
}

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
// ReplacementFor indexes this with ch - 0xC0, so the length must match its range exactly: 192
// letters. U+0142 gives index 130, the third letter of the U+0140 line, "l".
static_assert(kLatinBase.size() == 0x180 - 0xC0);

// Letters written with two, and the marks and blanks other writing uses.
struct Replacement {
  char32_t ch;
  const char* text;
};
// Searched before kLatinBase, so an entry here wins: U+0152 gives "OE", not the "O" of that table.
// An empty text drops the character from the output, though it is still noted as a substitution.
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
// The letter made need not be in code page 437: A with U+0300 makes U+00C0, which is then stored
// as "A" and noted once, as one character.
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
  // The caller must make sure that *at is inside the text, since the lead byte is read unchecked.
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(*at);
  if (lead < 0x80) {
    ++*at;
    return lead;
  }
  int length = 0;
  char32_t ch = 0;
  char32_t least = 0;
  // 0xC0 and 0xC1 could only begin overlong forms, and 0xF5 and up only values past U+10FFFF. They
  // leave length at 0, as does a stray continuation byte.
  if (lead >= 0xC2 && lead < 0xE0) {
    length = 2, ch = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    length = 3, ch = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    length = 4, ch = lead & 0x07, least = 0x10000;
  }
  if (length == 0 || *at + static_cast<size_t>(length) > text.size()) {
    // A failure moves on by one byte only, so that a good character right after a broken one is
    // still found. A three-byte character cut off after two bytes thus counts as two bad bytes.
    ++*at;
    return std::nullopt;
  }
  for (int i = 1; i < length; ++i) {
    const unsigned char next = byte(*at + static_cast<size_t>(i));
    if ((next & 0xC0) != 0x80) {
      ++*at;
      return std::nullopt;
    }
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    ch = (ch << 6) | (next & 0x3F);
  }
  // Refuses overlong forms (E0 80 80 gives 0, below 0x800), values past the end of Unicode, and
  // surrogates, which UTF-8 may not hold.
  if (ch < least || ch > 0x10FFFF || (ch >= 0xD800 && ch < 0xE000)) {
    ++*at;
    return std::nullopt;
  }
  *at += static_cast<size_t>(length);
  return ch;
}

// What code page 437 stores for a character it lacks.
std::string ReplacementFor(char32_t ch) {
  for (const Replacement& r : kReplacements) {
    if (r.ch == ch) return r.text;
  }
  if (ch >= 0xC0 && ch < 0x180) return std::string(1, kLatinBase[ch - 0xC0]);
  return "?";
}

// Entries are equal only when both original and stored match. The list keeps the order of first
// appearance and is searched from its start each time, which suits the few different characters a
// text usually lacks.
void Note(std::vector<Cp437Substitution>* substitutions, Cp437Substitution s) {
  if (substitutions == nullptr) return;
  if (std::find(substitutions->begin(), substitutions->end(), s) == substitutions->end()) {
    substitutions->push_back(std::move(s));
  }
}

}  // namespace

const std::array<char32_t, 256> kCp437Unicode = BuildUnicode();
const std::array<char, 256> kCp437Ascii = BuildAscii();

std::optional<unsigned char> UnicodeToCp437(char32_t ch) {
  if (ch >= 32 && ch < 127) return static_cast<unsigned char>(ch);
  // Turns away control characters and 127 before the search, which itself starts at 128. A sign
  // found only among the low glyphs, such as U+00A7 at code 21, is therefore not found and ends up
  // as "?".
  if (ch < 128) return std::nullopt;
  for (int code = 128; code < 256; ++code) {
    if (kCp437Unicode[code] == ch) return static_cast<unsigned char>(code);
  }
  return std::nullopt;
}

// The size of the value alone picks the length: U+2588 becomes E2 96 88. Nothing here refuses a
// surrogate or a value past U+10FFFF, so the caller must pass a real character.
void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

bool IsUtf8(std::string_view bytes) {
  for (size_t at = 0; at < bytes.size();) {
    // ASCII, as most text is, eight bytes at a time.
    std::uint64_t word = 0;
    // The size test must come first, as it keeps the copy inside the text. The mask looks at the
    // top bit of all eight bytes at once, so byte order does not matter, and memcpy allows any
    // alignment.
    if (at + 8 <= bytes.size() &&
        (std::memcpy(&word, bytes.data() + at, 8), (word & 0x8080808080808080ull) == 0)) {
      at += 8;
    } else if (static_cast<unsigned char>(bytes[at]) < 0x80) {
      ++at;
    } else if (!NextUtf8(bytes, &at)) {
      return false;
    }
  }
  return true;
}

std::string Cp437ToUtf8AllGlyphs(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendCp437AsUtf8(out, text);
  return out;
}

// Printable stretches are copied whole, and only the other codes go through the table. `text` must
// not be a view into `out`, whose buffer can move as it grows.
void AppendCp437AsUtf8(std::string& out, std::string_view text) {
  size_t run = 0;  // the start of the printable ASCII not yet appended, which is itself
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 32 && c < 127) continue;
    out.append(text.substr(run, i - run));
    AppendUtf8(out, Cp437ToUnicode(c));
    run = i + 1;
  }
  // When the last code was a glyph, run equals the size, and substr gives an empty view rather
  // than throwing.
  out.append(text.substr(run));
}

std::string Utf8ToCp437(std::string_view utf8, std::vector<Cp437Substitution>* substitutions) {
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
    // Gives the last character back so that the code below can join it with the accent. For "cafe"
    // and U+0301 this copies "caf", then reads "e" and the accent together as U+00E9, stored as
    // code 130. 0xCD also begins U+0370 to U+037F, where this merely takes the slower way to the
    // same result.
    if (run < utf8.size() && run > at && (utf8[run] == '\xCC' || utf8[run] == '\xCD')) --run;
    if (run > at) {
      out.append(utf8.substr(at, run - at));
      at = run;
      continue;
    }
    const size_t start = at;
    const std::optional<char32_t> read = NextUtf8(utf8, &at);
    if (!read) {
      // Every bad byte puts a "?" in the output, but they all share one entry in the list.
      Note(substitutions, {"\xEF\xBF\xBD", "?"});  // shown as the replacement character
      out += '?';
      continue;
    }
    char32_t ch = *read;
    std::string original(utf8.substr(start, at - start));
    // A letter written with a combining accent after it is the accented letter.
    size_t next = at;
    // Looks ahead with a copy of the position. `at` moves past the accent only when the pair is in
    // kCompositions; otherwise the next round reads that character again by itself.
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
    // The CR adds nothing and the LF, read in the next round, adds the one blank: "a\r\nb" becomes
    // "a b". This has to stand before the test below, which would give a blank for each.
    if (ch == '\r' && at < utf8.size() && utf8[at] == '\n') continue;  // CR LF is one line end
    if (ch == '\t' || ch == '\n' || ch == '\r') {
      out += ' ';
      continue;
    }
    if (const std::optional<unsigned char> code = UnicodeToCp437(ch)) {
      out += static_cast<char>(*code);
      continue;
    }
    // An accent that joined with no letter is dropped but noted with an empty replacement. The
    // letter before it is already stored, so o with U+030B leaves "o", just as U+0151 does.
    std::string stored = IsCombiningMark(ch) ? std::string() : ReplacementFor(ch);
    Note(substitutions, {original, stored});
    out += stored;
  }
  return out;
}

std::string Cp437ToUtf8KeepingLineEnds(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (unsigned char c : text) {
    // These three are tested on the code itself, before the table would turn them into pictures. A
    // tab is not among them and comes out as its glyph, U+25CB.
    if (c == '\n' || c == '\r' || c == '\f') {
      out += static_cast<char>(c);
    } else {
      AppendUtf8(out, kCp437Unicode[c]);
    }
  }
  return out;
}

}  // namespace tellara::platform
