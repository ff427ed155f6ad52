// The help files as the help compiler writes them and the help viewer reads
// them, and the rules that a page source must follow.
//
// A page source is a UTF-8 text file:
//   TOPIC: <topic name, as the program asks for it>
//   SEE: <cross-reference line shown at the bottom left of the page>
//   <up to 22 page lines of at most 76 characters>
// ZEB.HLP holds one 128-byte record per page line (16-bit little-endian length,
// the code page 437 text, zero fill), 22 records per page. ZEB.IDX holds one
// entry per page: first record number, "topic", "cross-reference line".
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/cp437.h"

namespace tellara::help {

inline constexpr int kRecordLength = 128;
inline constexpr int kMaxRecordText = kRecordLength - 2;
inline constexpr int kPageLines = 22;
inline constexpr int kMaxLineLength = 76;
inline constexpr int kMaxSeeAlsoLength = 58;

// A page ready to be written: topic, cross-reference line and lines, all in
// code page 437.
struct HelpPage {
  std::string topic;
  std::string seeAlso;
  std::vector<std::string> lines;
};

// Why a source was refused: the file, the line (from 1; 0 for the whole file)
// and what is wrong.
struct SourceError {
  std::string file;
  int line = 0;
  std::string message;
};

// The code page 437 byte for a code point, or nothing when it has none.
// Control characters (below 32) have none: a tab in a page is an error.
// The glyphs are those the program's console shows (platform/cp437.h).
inline std::optional<unsigned char> Cp437ForCodePoint(char32_t cp) {
  if (cp >= 32 && cp < 127) return static_cast<unsigned char>(cp);
  if (cp == 0x25B6) return 16;  // the other right-pointing triangle
  if (cp == 0x25C0) return 17;  // the other left-pointing triangle
  for (int code = 1; code < 256; ++code) {
    if (code >= 32 && code < 127) continue;
    if (platform::kCp437Unicode[code] == cp) return static_cast<unsigned char>(code);
  }
  return std::nullopt;
}

// Converts one UTF-8 line to code page 437. On failure returns nothing and
// says why in `problem`.
inline std::optional<std::string> Utf8ToCp437(std::string_view utf8, std::string& problem) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    char32_t cp = 0;
    int extra = 0;
    if (lead < 0x80) {
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      cp = lead & 0x1F;
      extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
      cp = lead & 0x0F;
      extra = 2;
    } else if ((lead & 0xF8) == 0xF0) {
      cp = lead & 0x07;
      extra = 3;
    } else {
      problem = "is not valid UTF-8 (column " + std::to_string(out.size() + 1) + ")";
      return std::nullopt;
    }
    if (i + extra >= utf8.size() && extra > 0) {
      problem = "is not valid UTF-8 (column " + std::to_string(out.size() + 1) + ")";
      return std::nullopt;
    }
    for (int k = 1; k <= extra; ++k) {
      const auto cont = static_cast<unsigned char>(utf8[i + k]);
      if ((cont & 0xC0) != 0x80) {
        problem = "is not valid UTF-8 (column " + std::to_string(out.size() + 1) + ")";
        return std::nullopt;
      }
      cp = (cp << 6) | (cont & 0x3F);
    }
    const auto byte = Cp437ForCodePoint(cp);
    if (!byte) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
      problem = "has a character that code page 437 cannot show (" + std::string(hex) +
                ", column " + std::to_string(out.size() + 1) + ")";
      return std::nullopt;
    }
    out.push_back(static_cast<char>(*byte));
    i += extra + 1;
  }
  return out;
}

// Parses one page source. `fileName` is used in the messages only.
inline std::variant<HelpPage, SourceError> ParseHelpSource(const std::string& fileName,
                                                           std::string_view text) {
  // Split into lines; a final line end does not start another line, and a
  // carriage return before a line feed belongs to the line end.
  std::vector<std::string_view> raw;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    raw.push_back(line);
    start = end + 1;
  }
  auto error = [&](int line, std::string message) {
    return SourceError{fileName, line, std::move(message)};
  };

  HelpPage page;
  auto header = [&](int index, std::string_view key, std::string& value,
                    int maxLength) -> std::optional<SourceError> {
    const int lineNo = index + 1;
    if (static_cast<int>(raw.size()) <= index || raw[index].substr(0, key.size()) != key) {
      return error(lineNo, "line " + std::to_string(lineNo) + " must begin with \"" +
                               std::string(key) + "\"");
    }
    std::string_view rest = raw[index].substr(key.size());
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
    std::string problem;
    auto converted = Utf8ToCp437(rest, problem);
    if (!converted) return error(lineNo, std::string(key) + " line " + problem);
    if (converted->find('"') != std::string::npos) {
      return error(lineNo, std::string(key) +
                               " line contains a double quote, which the help index cannot hold");
    }
    if (static_cast<int>(converted->size()) > maxLength) {
      return error(lineNo, std::string(key) + " line is " + std::to_string(converted->size()) +
                               " characters long; at most " + std::to_string(maxLength) +
                               " are allowed");
    }
    value = std::move(*converted);
    return std::nullopt;
  };
  if (auto e = header(0, "TOPIC:", page.topic, kMaxLineLength)) return *e;
  if (page.topic.empty()) return error(1, "the topic is empty");
  if (auto e = header(1, "SEE:", page.seeAlso, kMaxSeeAlsoLength)) return *e;

  // Blank lines at the end of the file are not part of the page.
  size_t last = raw.size();
  while (last > 2 && raw[last - 1].find_first_not_of(' ') == std::string_view::npos) --last;
  for (size_t i = 2; i < last; ++i) {
    const int lineNo = static_cast<int>(i) + 1;
    std::string problem;
    auto converted = Utf8ToCp437(raw[i], problem);
    if (!converted) return error(lineNo, "page line " + problem);
    while (!converted->empty() && converted->back() == ' ') converted->pop_back();
    if (static_cast<int>(converted->size()) > kMaxLineLength) {
      return error(lineNo, "page line is " + std::to_string(converted->size()) +
                               " characters long; at most " + std::to_string(kMaxLineLength) +
                               " fit on the help screen");
    }
    page.lines.push_back(std::move(*converted));
  }
  if (static_cast<int>(page.lines.size()) > kPageLines) {
    return error(3 + kPageLines, "the page has " + std::to_string(page.lines.size()) +
                                     " lines; a help page holds at most " +
                                     std::to_string(kPageLines));
  }
  return page;
}

// One record of ZEB.HLP for a line of at most 126 bytes.
inline std::string HelpRecord(const std::string& line) {
  std::string record(kRecordLength, '\0');
  const size_t n = line.size() < static_cast<size_t>(kMaxRecordText) ? line.size() : kMaxRecordText;
  record[0] = static_cast<char>(n & 0xFF);
  record[1] = static_cast<char>((n >> 8) & 0xFF);
  line.copy(record.data() + 2, n);
  return record;
}

// The 22 records of a page, short pages padded with empty lines.
inline std::string PageRecords(const HelpPage& page) {
  std::string out;
  for (int i = 0; i < kPageLines; ++i) {
    out += HelpRecord(i < static_cast<int>(page.lines.size()) ? page.lines[i] : std::string());
  }
  return out;
}

// One entry of ZEB.IDX: first record, "topic", "cross-reference line", CR LF.
inline std::string IndexEntry(long firstRecord, const HelpPage& page) {
  return std::to_string(firstRecord) + ",\"" + page.topic + "\",\"" + page.seeAlso + "\"\r\n";
}

// Reads the values of a sequential text file (ZEB.IDX, ZEB.ERR): separated by
// commas or line ends; a value that begins with a double quote runs to the
// closing quote, any other runs to the next comma or line end with leading
// blanks dropped. Empty lines hold no value.
inline std::vector<std::string> ReadSequentialValues(std::string_view text) {
  std::vector<std::string> values;
  size_t i = 0;
  auto atLineEnd = [&](size_t k) {
    return k < text.size() && (text[k] == '\r' || text[k] == '\n');
  };
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || atLineEnd(i))) ++i;
    if (i >= text.size()) break;
    std::string value;
    if (text[i] == '"') {
      const size_t close = text.find('"', i + 1);
      const size_t end = close == std::string_view::npos ? text.size() : close;
      value = std::string(text.substr(i + 1, end - i - 1));
      i = end == text.size() ? end : end + 1;
      while (i < text.size() && text[i] != ',' && !atLineEnd(i)) ++i;
    } else {
      const size_t begin = i;
      while (i < text.size() && text[i] != ',' && !atLineEnd(i)) ++i;
      value = std::string(text.substr(begin, i - begin));
    }
    if (i < text.size() && text[i] == ',') ++i;
    values.push_back(std::move(value));
  }
  return values;
}

}  // namespace tellara::help
