#include "core/value_reader.h"

#include <cctype>
#include <cstdlib>
#include <limits>

namespace tellara {
namespace {

bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

}  // namespace

bool ValueReader::AtEnd() const {
  for (size_t p = pos_; p < bytes_.size(); ++p) {
    char c = bytes_[p];
    if (c != ' ' && c != '\t' && !IsLineEnd(c) && c != '\x1a') return false;
  }
  return true;
}

void ValueReader::SkipSeparator() {
  // A value ends at a comma or at a line end (CR LF, LF or CR).
  if (pos_ < bytes_.size() && bytes_[pos_] == ',') {
    ++pos_;
  } else if (pos_ < bytes_.size()) {
    if (bytes_[pos_] == '\r') ++pos_;
    if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
    ++line_;
  }
}

void ValueReader::SkipSeparatorAfterQuote() {
  // After a closing quote the value ends at the next comma or line end.
  while (pos_ < bytes_.size() && bytes_[pos_] != ',' && !IsLineEnd(bytes_[pos_])) ++pos_;
  SkipSeparator();
}

std::optional<std::string> ValueReader::NextText() {
  lastBad_ = false;
  lastUnclosed_ = false;
  // Leading blanks are skipped; a line end before any value is a separator
  // only when it ends an empty value, so an empty line is an empty text.
  while (pos_ < bytes_.size() && (bytes_[pos_] == ' ' || bytes_[pos_] == '\t')) ++pos_;
  if (pos_ >= bytes_.size() || bytes_[pos_] == '\x1a') return std::nullopt;
  valueLine_ = line_;
  if (bytes_[pos_] == '"') {
    size_t end = bytes_.find('"', pos_ + 1);
    if (end == std::string::npos) end = bytes_.size();
    std::string value = bytes_.substr(pos_ + 1, end - pos_ - 1);
    lastUnclosed_ = end == bytes_.size() || value.find_first_of("\r\n") != std::string::npos;
    for (char c : value) {
      if (c == '\n') ++line_;
    }
    pos_ = end < bytes_.size() ? end + 1 : end;
    SkipSeparatorAfterQuote();
    return value;
  }
  size_t end = pos_;
  while (end < bytes_.size() && bytes_[end] != ',' && !IsLineEnd(bytes_[end])) ++end;
  std::string value = bytes_.substr(pos_, end - pos_);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
  pos_ = end;
  SkipSeparator();
  return value;
}

std::optional<long> ValueReader::NextInt() {
  auto text = NextText();
  if (!text) return std::nullopt;
  const std::string& t = *text;
  size_t i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
  bool digits = i < t.size() && t.size() - i <= 10;
  for (size_t j = i; j < t.size(); ++j)
    digits = digits && std::isdigit(static_cast<unsigned char>(t[j]));
  // A number is kept in an int: one beyond its range is no number either.
  const long value = digits ? std::strtol(t.c_str(), nullptr, 10) : 0;
  if (!digits || value < std::numeric_limits<int>::min() ||
      value > std::numeric_limits<int>::max()) {
    bad_ = t;
    lastBad_ = true;
    return std::nullopt;
  }
  return value;
}

}  // namespace tellara
