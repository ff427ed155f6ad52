#include "platform/terminal_glyphs.h"

#include <iconv.h>

#include <string>

#include "platform/cp437.h"

namespace tellara::platform {

namespace {

bool IsControl(unsigned char byte) {
  return byte < 0x20 || byte == 0x7F;
}

// The bytes `ch` is written as in the character set of `cd`, or "" when the
// set lacks it.
std::string Encode(iconv_t cd, char32_t ch) {
  char in[4] = {static_cast<char>(ch & 0xFF), static_cast<char>((ch >> 8) & 0xFF),
                static_cast<char>((ch >> 16) & 0xFF), static_cast<char>((ch >> 24) & 0xFF)};
  char out[16];
  char* inPtr = in;
  char* outPtr = out;
  size_t inLeft = sizeof in, outLeft = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // the initial shift state
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) {
    return "";
  }
  // A set with shift states says here how it goes back to the initial one.
  if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1)) return "";
  return std::string(out, static_cast<size_t>(outPtr - out));
}

bool Drawable(const std::string& bytes) {
  if (bytes.empty()) return false;
  for (unsigned char b : bytes) {
    if (IsControl(b)) return false;
  }
  return true;
}

}  // namespace

std::array<char32_t, 256> LocaleGlyphs(const char* charset) {
  std::array<char32_t, 256> glyphs{};
  iconv_t cd = iconv_open(charset, "UTF-32LE");
  for (int code = 0; code < 256; ++code) {
    const char32_t ch = Cp437ToUnicode(static_cast<unsigned char>(code));
    if (ch >= 0x20 && ch < 0x7F) {
      glyphs[code] = ch;
    } else if (cd != reinterpret_cast<iconv_t>(-1) && Drawable(Encode(cd, ch))) {
      glyphs[code] = ch;
    }
  }
  if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  return glyphs;
}

}  // namespace tellara::platform
