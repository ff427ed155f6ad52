// Reads the sequential text files (options, error messages, help index):
// values separated by commas or line ends, a text optionally in double quotes.
#pragma once

#include <optional>
#include <string>

namespace tellara {

class ValueReader {
 public:
  explicit ValueReader(std::string bytes) : bytes_(std::move(bytes)) {}
  // True when no value is left (only blanks and line ends remain).
  bool AtEnd() const;
  // The next value as text; nothing at the end of the file.
  std::optional<std::string> NextText();
  // The next value as a whole number: an optional sign and up to ten digits,
  // within the range of an int; nothing at the end of the file or when the
  // value is no such number (then `BadValue()` tells what was found).
  std::optional<long> NextInt();
  // The line (from 1) where the last value read began.
  int Line() const { return valueLine_; }
  const std::string& BadValue() const { return bad_; }
  bool LastWasBad() const { return lastBad_; }
  // The last value began with a double quote that the line it began on
  // does not close: it ran on into the next line, or to the end of the file.
  bool LastQuoteUnclosed() const { return lastUnclosed_; }

 private:
  void SkipSeparator();
  void SkipSeparatorAfterQuote();
  std::string bytes_;
  size_t pos_ = 0;
  int line_ = 1;
  int valueLine_ = 0;
  std::string bad_;
  bool lastBad_ = false;
  bool lastUnclosed_ = false;
};

}  // namespace tellara
