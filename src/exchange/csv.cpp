#include "exchange/csv.h"

#include <algorithm>

namespace tellara {
namespace {

// A value is quoted when it holds a separator, a quote or a line end, or
// begins with a blank that a spreadsheet could drop.
bool NeedsQuotes(std::string_view value) {
  return std::any_of(value.begin(), value.end(),
                     [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; }) ||
         (!value.empty() && value.front() == ' ');
}

}  // namespace

CsvFile ReadCsv(std::string_view text) {
  CsvFile file;
  int line = 1;
  size_t i = 0;
  const auto endOfLine = [&](size_t at) { return text[at] == '\r' || text[at] == '\n'; };
  // Steps over the line end at i, counting it.
  const auto skipLineEnd = [&] {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    ++i;
    ++line;
  };
  while (i < text.size()) {
    if (endOfLine(i)) {  // an empty line is no row
      skipLineEnd();
      continue;
    }
    CsvRow row{line, {}};
    bool damaged = false;
    for (;;) {
      std::string value;
      if (i < text.size() && text[i] == '"') {
        const int opened = line;
        ++i;
        for (;;) {
          if (i == text.size()) {
            file.rows.clear();
            file.damage = FileDamage{opened, "a quoted value begins here and is never closed"};
            return file;
          }
          if (text[i] == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
              value += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          if (endOfLine(i)) {
            const size_t at = i;
            skipLineEnd();
            value += text.substr(at, i - at);
            continue;
          }
          value += text[i++];
        }
        if (i < text.size() && text[i] != ',' && !endOfLine(i)) {
          // The row is left out from here to its end, quotes and all.
          file.skipped.push_back(FileDamage{line, "text follows the closing quote of a value"});
          damaged = true;
          bool quoted = false;
          while (i < text.size() && (quoted || !endOfLine(i))) {
            if (text[i] == '"') quoted = !quoted;
            if (endOfLine(i)) {
              skipLineEnd();
            } else {
              ++i;
            }
          }
          break;
        }
      } else {
        while (i < text.size() && text[i] != ',' && !endOfLine(i)) value += text[i++];
      }
      row.values.push_back(std::move(value));
      if (i < text.size() && text[i] == ',') {
        ++i;
        continue;
      }
      break;
    }
    if (i < text.size()) skipLineEnd();
    if (!damaged) file.rows.push_back(std::move(row));
  }
  return file;
}

void AppendCsvRow(std::string& out, const std::vector<std::string>& values) {
  for (size_t v = 0; v < values.size(); ++v) {
    if (v > 0) out += ',';
    const std::string& value = values[v];
    if (!NeedsQuotes(value)) {
      out += value;
      continue;
    }
    out += '"';
    // A quote is doubled; what lies between quotes goes as it is.
    for (size_t at = 0; at < value.size();) {
      const size_t quote = std::min(value.find('"', at), value.size());
      out.append(value, at, quote - at);
      if (quote == value.size()) break;
      out += "\"\"";
      at = quote + 1;
    }
    out += '"';
  }
  out += "\r\n";
}

}  // namespace tellara
