#include "exchange/charset.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <map>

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

constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD

std::string Windows1252ToUtf8(std::string_view bytes, bool latin1) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (unsigned char c : bytes) {
    char32_t ch = c;
    if (c >= 0x80 && c < 0xA0 && !latin1 && kWindows1252High[c - 0x80] != 0) {
      ch = kWindows1252High[c - 0x80];
    }
    platform::AppendUtf8(out, ch);
  }
  return out;
}

// Runs `cd` over `in`, appending to `out`; a sequence that is no character
// becomes U+FFFD. Returns how many bytes at the end were left because they
// may be the start of a character that the next piece completes.
size_t Convert(iconv_t cd, std::string_view in, std::string& out, bool last) {
  char* from = const_cast<char*>(in.data());
  size_t left = in.size();
  char buffer[4096];
  while (left > 0) {
    char* to = buffer;
    size_t room = sizeof buffer;
    const size_t done = iconv(cd, &from, &left, &to, &room);
    out.append(buffer, static_cast<size_t>(to - buffer));
    if (done != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) continue;
    if (errno == EINVAL && !last) return left;  // a character cut off by the end of the piece
    // No character of the set: one byte is passed over.
    out += kReplacement;
    ++from;
    --left;
  }
  char* to = buffer;
  size_t room = sizeof buffer;
  iconv(cd, nullptr, nullptr, &to, &room);  // the end of a shifting set's state
  out.append(buffer, static_cast<size_t>(to - buffer));
  return 0;
}

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// The converters opened so far, by name: one per character set for the
// whole run, closed at its end. A name iconv does not know is kept as none.
class Converters {
 public:
  ~Converters() {
    for (const auto& [name, cd] : opened_) {
      if (cd != kNoConverter) iconv_close(cd);
    }
  }
  iconv_t For(const std::string& name) {
    const auto found = opened_.find(name);
    if (found != opened_.end()) return found->second;
    const iconv_t cd = iconv_open("UTF-8", name.c_str());
    opened_.emplace(name, cd);
    return cd;
  }

 private:
  std::map<std::string, iconv_t> opened_;
};

iconv_t ConverterFor(const std::string& name) {
  static Converters converters;
  return converters.For(name);
}

}  // namespace

std::string ToUtf8(std::string_view bytes, std::string_view charset, bool* known) {
  if (known != nullptr) *known = true;
  // Most values say no character set: UTF-8, or Windows-1252 where they are not.
  if (charset.empty()) {
    return platform::IsUtf8(bytes) ? std::string(bytes) : Windows1252ToUtf8(bytes, false);
  }
  const std::string upper = UpperCase(charset);
  const bool utf8 = upper.empty() || upper == "UTF-8" || upper == "UTF8" || upper == "US-ASCII" ||
                    upper == "ASCII";
  if (utf8 && platform::IsUtf8(bytes)) return std::string(bytes);
  if (utf8 || upper == "WINDOWS-1252" || upper == "CP1252") return Windows1252ToUtf8(bytes, false);
  if (upper == "ISO-8859-1" || upper == "ISO8859-1" || upper == "LATIN1" || upper == "LATIN-1") {
    return Windows1252ToUtf8(bytes, true);
  }
  const iconv_t cd = ConverterFor(upper);
  if (cd == kNoConverter) {
    if (known != nullptr) *known = false;
    return ToUtf8(bytes);
  }
  std::string out;
  out.reserve(bytes.size() * 3 / 2);
  Convert(cd, bytes, out, true);
  return out;
}

std::string_view Utf16Order(std::string_view bytes) {
  if (bytes.substr(0, 2) == "\xFF\xFE") return "UTF-16LE";
  if (bytes.substr(0, 2) == "\xFE\xFF") return "UTF-16BE";
  return "";
}

Utf16Decoder::Utf16Decoder(std::string_view order)
    : cd_(iconv_open("UTF-8", std::string(order).c_str())) {}

Utf16Decoder::~Utf16Decoder() {
  if (cd_ != reinterpret_cast<void*>(-1)) iconv_close(static_cast<iconv_t>(cd_));
}

std::string Utf16Decoder::Decode(std::string_view piece) {
  std::string in = carry_ + std::string(piece);
  carry_.clear();
  std::string_view rest = in;
  if (first_) {
    if (rest.size() < 2 && !piece.empty()) {
      carry_ = in;
      return "";
    }
    if (!Utf16Order(rest).empty()) rest.remove_prefix(2);
    first_ = false;
  }
  std::string out;
  if (cd_ == reinterpret_cast<void*>(-1)) return ToUtf8(rest);
  const size_t left = Convert(static_cast<iconv_t>(cd_), rest, out, piece.empty());
  carry_ = std::string(rest.substr(rest.size() - left));
  return out;
}

std::string FoldCase(std::string_view cp437) {
  std::string out;
  FoldCaseInto(out, cp437);
  return out;
}

void FoldCaseInto(std::string& out, std::string_view cp437) {
  // Each code's upper-case form: a to z, and the lower-case letters of code
  // page 437 beyond ASCII that have a capital.
  static const std::array<char, 256> kUpper = [] {
    std::array<char, 256> upper{};
    for (int c = 0; c < 256; ++c) upper[c] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    constexpr std::pair<unsigned char, unsigned char> kPairs[] = {
        {135, 128}, {129, 154}, {130, 144}, {132, 142},
        {134, 143}, {145, 146}, {148, 153}, {164, 165},
    };
    for (const auto& [lower, capital] : kPairs) upper[lower] = static_cast<char>(capital);
    return upper;
  }();
  out.resize(cp437.size());
  for (size_t i = 0; i < cp437.size(); ++i) out[i] = kUpper[static_cast<unsigned char>(cp437[i])];
}

}  // namespace tellara
