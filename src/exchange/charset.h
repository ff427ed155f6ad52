// The character sets of the files TELLARA exchanges with other programs:
// UTF-8, or one of the older sets phones and mail programs write (named by
// a vCard's CHARSET parameter, or a UTF-16 file marked by its byte order
// mark), read through the C library's iconv; platform/cp437.h then takes
// the text on to code page 437.
#pragma once

#include <string>
#include <string_view>

namespace tellara {

// `bytes` in the character set `charset` (as a CHARSET parameter names it:
// "Shift_JIS", "ISO-8859-5", "windows-1251", ...) as UTF-8. An empty name
// or UTF-8 itself: bytes that are not UTF-8 are read as Windows-1252, the
// usual other meaning of such files. A name iconv does not know is read the
// same way, and `known` (when given) is set false. A byte sequence that is
// no character of the set becomes U+FFFD.
std::string ToUtf8(std::string_view bytes, std::string_view charset = "", bool* known = nullptr);

// The byte order mark of UTF-16 at the start of `bytes`: "UTF-16LE",
// "UTF-16BE", or "" when there is none.
std::string_view Utf16Order(std::string_view bytes);

// UTF-16 text into UTF-8 piece by piece: a character split between two
// pieces is kept for the next one.
class Utf16Decoder {
 public:
  explicit Utf16Decoder(std::string_view order);
  ~Utf16Decoder();
  Utf16Decoder(const Utf16Decoder&) = delete;
  Utf16Decoder& operator=(const Utf16Decoder&) = delete;
  // The UTF-8 of the next piece (its byte order mark left out).
  std::string Decode(std::string_view piece);

 private:
  void* cd_;
  std::string carry_;
  bool first_ = true;
};

// The upper-case form of a code page 437 text for comparing without regard
// to case: a to z and the accented letters that have both cases (ä and Ä).
std::string FoldCase(std::string_view cp437);
// The same into `out` (which it replaces), for a search that folds many values.
void FoldCaseInto(std::string& out, std::string_view cp437);

}  // namespace tellara
