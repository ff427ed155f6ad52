// CSV files as RFC 4180 has them: values separated by commas, quoted with
// double quotes where they hold a comma, a quote or a line end, rows ended
// by CR LF (a lone LF is read too).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/damage.h"

namespace tellara {

struct CsvRow {
  int line = 0;  // the line of the file where the row begins
  std::vector<std::string> values;
};

// The rows of `text`, empty lines left out; or the damage that makes it
// unreadable (a quoted value that is never closed, which takes in the rest
// of the file). A row with text after the closing quote of a value is
// damage at its line only: it is left out, and `skipped` says where and why.
struct CsvFile {
  std::vector<CsvRow> rows;
  std::vector<FileDamage> skipped;
  std::optional<FileDamage> damage;
};
CsvFile ReadCsv(std::string_view text);

// Appends `values` as one row ended by CR LF.
void AppendCsvRow(std::string& out, const std::vector<std::string>& values);

}  // namespace tellara
