#include "platform/terminal_glyphs.h"

#include <iconv.h>

#include <cstring>
#include <string>

#include "platform/cp437.h"

namespace tellara::platform {

namespace {

struct AlternateEntry {
  const char* codes;
  char letter;
};
const AlternateEntry kAlternates[] = {
    {"\xB3\xBA", 'x'},          // vertical line
    {"\xC4\xCD", 'q'},          // horizontal line
    {"\xDA\xC9\xD5\xD6", 'l'},  // upper left corner
    {"\xBF\xBB\xB7\xB8", 'k'},  // upper right corner
    {"\xC0\xC8\xD3\xD4", 'm'},  // lower left corner
    {"\xD9\xBC\xBD\xBE", 'j'},  // lower right corner
    {"\xC3\xCC\xC6\xC7", 't'},  // tee pointing right
    {"\xB4\xB9\xB5\xB6", 'u'},  // tee pointing left
    {"\xC2\xCB\xD1\xD2", 'w'},  // tee pointing down
    {"\xC1\xCA\xCF\xD0", 'v'},  // tee pointing up
    {"\xC5\xCE\xD7\xD8", 'n'},  // crossing
    {"\xDB", '0'},              // solid block
    {"\xB0\xB1\xB2", 'a'},      // shaded blocks
    {"\x18\x1E", '-'},          // up arrows
    {"\x19\x1F", '.'},          // down arrows
    {"\x10\x1A", '+'},          // right arrows
    {"\x11\x1B", ','},          // left arrows
    {"\x04", '`'},              // diamond
    {"\xF8", 'f'},              // degree
    {"\xF1", 'g'},              // plus-minus
    {"\xF3", 'y'},              // less or equal
    {"\xF2", 'z'},              // greater or equal
    {"\xE3", '{'},              // pi
    {"\x9C", '}'},              // pound sterling
    {"\x07\xF9\xFA", '~'},      // bullets
};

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

char AlternateLetter(unsigned char code) {
  if (code == 0) return 0;
  for (const AlternateEntry& e : kAlternates) {
    if (std::strchr(e.codes, static_cast<char>(code)) != nullptr) return e.letter;
  }
  return 0;
}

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
