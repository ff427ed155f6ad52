/*
 * Stateless text helpers of two kinds: some trim, upper-case or read stored values, the others
 * turn raw bytes into text fit to show. PrintableText takes UTF-8 and PrintableRecordText takes
 * code page 437; both replace control codes with visible characters, so none reaches the output
 * raw.
 */
#include "core/text.h"

#include <algorithm>
#include <cctype>

#include "platform/cp437.h"

namespace tellara {

std::string TrimRight(std::string_view text) {
  size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string TrimLeft(std::string_view text) {
  size_t start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string() : std::string(text.substr(start));
}

// Only spaces are cut; tabs and line ends stay.
std::string Trim(std::string_view text) {
  const size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::string();
  return std::string(text.substr(start, text.find_last_not_of(' ') + 1 - start));
}

// Zero bytes become spaces before the trim, so they vanish at the ends and leave blanks inside.
std::string CleanValue(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '\0', ' ');
  return Trim(out);
}

// Only a to z change, whatever the locale; bytes above 127 stay.
std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (auto& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// Stops at the first character that does not fit: " -12.5" gives -12, "abc" gives 0.
long NumericValue(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    // Digits after the ninth significant one are dropped, so a 32-bit long cannot overflow:
    // 1234567890 gives 123456789.
    if (value < 100000000) value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

// The width counts bytes without the dots: at width 3, "abcd" gives "abc...".
std::string MessageExcerpt(std::string_view value, size_t width) {
  std::string out(value.substr(0, width));
  for (auto& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte > 126) c = '?';
  }
  if (value.size() > width) out += "...";
  return out;
}

namespace {

// A C0 control or DEL in caret notation.
void AppendCaret(std::string& out, unsigned char code) {
  out += '^';
  // Code 1 gives ^A and 0x1B gives ^[.
  out += code == 0x7F ? '?' : static_cast<char>(code + 0x40);
}

// The length of the UTF-8 sequence that begins at `at` (a byte above 127),
// its character in `ch`; 0 when the bytes there are no UTF-8: a stray or
// missing continuation byte, an overlong form, a surrogate, beyond U+10FFFF.
size_t Utf8Sequence(std::string_view text, size_t at, char32_t* ch) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || at + length > text.size()) return 0;
  // Keeps the lead byte's value bits: 0xE2 has length 3, so the mask is 0x0F and 2 remains.
  char32_t value = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    value = value << 6 | (next & 0x3F);
  }
  // Indexed by length; C0 80 decodes to 0, below 0x80, so it is refused as overlong.
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kLeast[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *ch = value;
  return length;
}

}  // namespace

std::string PrintableText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte < 0x20 || byte == 0x7F) {
      AppendCaret(out, byte);
      ++i;
    } else if (byte < 0x80) {
      out += static_cast<char>(byte);
      ++i;
    } else if (char32_t ch = 0; const size_t length = Utf8Sequence(utf8, i, &ch)) {
      // U+009B becomes ^[[ here.
      if (ch <= 0x9F) {
        // A C1 control is the escape followed by the character 64 below it.
        out += "^[";
        out += static_cast<char>(ch - 0x40);
      } else {
        out.append(utf8.substr(i, length));
      }
      i += length;
    } else {
      // Skips one byte only, so valid text right after a bad byte is still read.
      out += '?';
      ++i;
    }
  }
  return out;
}

std::string PrintableRecordText(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (const char c : cp437) {
    const auto code = static_cast<unsigned char>(c);
    if (code == 0) {
      // Zero is a blank here, while PrintableText shows it as ^@.
      out += ' ';
    } else if (code < 0x20 || code == 0x7F) {
      AppendCaret(out, code);
    } else {
      platform::AppendUtf8(out, platform::Cp437ToUnicode(code));
    }
  }
  return out;
}

std::string OrdinalSuffix(long n) {
  // Two digits are kept because 11 to 13 take "th": 111 gives "th", 121 gives "st".
  const long last2 = (n < 0 ? -n : n) % 100;
  if (last2 >= 11 && last2 <= 13) return "th";
  switch (last2 % 10) {
    case 1:
      return "st";
    case 2:
      return "nd";
    case 3:
      return "rd";
    default:
      return "th";
  }
}

}  // namespace tellara
