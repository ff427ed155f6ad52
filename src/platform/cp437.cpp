#include "platform/cp437.h"

namespace tellara::platform {

namespace {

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

}  // namespace

const std::array<char32_t, 256> kCp437Unicode = BuildUnicode();
const std::array<char, 256> kCp437Ascii = BuildAscii();

std::optional<unsigned char> UnicodeToCp437(char32_t ch) {
  if (ch >= 32 && ch < 127) return static_cast<unsigned char>(ch);
  if (ch < 128) return std::nullopt;
  for (int code = 128; code < 256; ++code) {
    if (kCp437Unicode[code] == ch) return static_cast<unsigned char>(code);
  }
  return std::nullopt;
}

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

std::string Utf8ToCp437(const std::string& text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int extra = lead < 0x80             ? 0
                      : (lead & 0xE0) == 0xC0 ? 1
                      : (lead & 0xF0) == 0xE0 ? 2
                      : (lead & 0xF8) == 0xF0 ? 3
                                              : -1;
    char32_t ch = extra == 0   ? lead
                  : extra == 1 ? lead & 0x1F
                  : extra == 2 ? lead & 0x0F
                               : lead & 0x07;
    bool valid = extra >= 0 && i + static_cast<size_t>(extra) < text.size();
    for (int k = 1; valid && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      valid = (next & 0xC0) == 0x80;
      ch = (ch << 6) | (next & 0x3F);
    }
    const auto code = valid ? UnicodeToCp437(ch) : std::nullopt;
    out += code ? static_cast<char>(*code) : '?';
    i += valid ? static_cast<size_t>(extra) + 1 : 1;
  }
  return out;
}

std::string Cp437ToUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (unsigned char c : text) {
    if (c == '\n' || c == '\r' || c == '\f') {
      out += static_cast<char>(c);
    } else {
      AppendUtf8(out, kCp437Unicode[c]);
    }
  }
  return out;
}

}  // namespace tellara::platform
