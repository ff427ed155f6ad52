#include "data/name_index.h"

#include <charconv>
#include <cstdio>
#include <utility>

#include "data/data_file.h"
#include "platform/platform.h"
#include "screen/frame.h"
#include "screen/messages.h"
#include "screen/screen_io.h"

namespace tellara {

// The program-wide values data/name_index.h declares.
std::array<std::string, kNameIndexSize> nameIndex;

namespace {

// The terminal is brought up to date after this many comparisons, not after
// each one: a flush per comparison would cost far more than the sort.
constexpr long kComparisonsPerFlush = 2048;

// Each byte as the sort key has it: a to z as A to Z, every other byte as it is.
constexpr std::array<unsigned char, 256> kKeyBytes = [] {
  std::array<unsigned char, 256> table{};
  for (int b = 0; b < 256; ++b) {
    table[static_cast<size_t>(b)] = static_cast<unsigned char>(b >= 'a' && b <= 'z' ? b - 32 : b);
  }
  return table;
}();

// A record number as an entry begins: four digits with leading zeros
// (record numbers have at most four).
void AppendFourDigits(std::string& out, int n) {
  char number[16];
  if (n < 0) {
    std::snprintf(number, sizeof number, "%04d", n);
    out += number;
    return;
  }
  const char* end = std::to_chars(number, number + sizeof number, n).ptr;
  const size_t length = static_cast<size_t>(end - number);
  if (length < 4) out.append(4 - length, '0');
  out.append(number, length);
}

}  // namespace

std::string MakeIndexKey(int n, const ContactRecord& record) {
  // Made in one piece, with room for no more than it holds: a thousand of
  // them are the program's largest part of memory.
  const std::string_view last = record.View(Field::lastName);
  const std::string_view first = record.View(Field::firstMiddle);
  std::string entry;
  entry.reserve(4 + last.size() + 1 + first.size());
  AppendFourDigits(entry, n);
  entry += last;
  entry += ',';
  entry += first;
  return entry;
}

int IndexRecordNumber(const std::string& entry) {
  return static_cast<int>(NumericValue(entry.substr(0, 4)));
}

std::string RenumberIndexEntry(const std::string& entry, int n) {
  std::string renumbered;
  renumbered.reserve(entry.size() < 4 ? 4 : entry.size());
  AppendFourDigits(renumbered, n);
  if (entry.size() > 4) renumbered.append(entry, 4);
  return renumbered;
}

bool IndexKeyBelow(const std::string& a, const std::string& b) {
  const size_t la = a.size() > 4 ? a.size() - 4 : 0;
  const size_t lb = b.size() > 4 ? b.size() - 4 : 0;
  const size_t n = la < lb ? la : lb;
  if (n == 0) return la < lb;
  const unsigned char* pa = reinterpret_cast<const unsigned char*>(a.data()) + 4;
  const unsigned char* pb = reinterpret_cast<const unsigned char*>(b.data()) + 4;
  for (size_t i = 0; i < n; ++i) {
    if (pa[i] == pb[i]) continue;
    const unsigned char ca = kKeyBytes[pa[i]];
    const unsigned char cb = kKeyBytes[pb[i]];
    if (ca != cb) return ca < cb;
  }
  return la < lb;
}

void SortNameIndex() {
  UseRole(Role::WorkSpace);
  ClearScreen();
  platform::Screen().ShowCursor(false);
  const std::string message = " Sorting . . .                 ";
  ShowMessage(message, 10);
  platform::Screen().FlushSoon();

  const int count = recordCount;
  const int counterCol = CentreColumn(static_cast<int>(message.size())) + 15;
  // The counters of the comparison being made. The terminal shows the grid
  // only when it is flushed, so they are put on the screen then (and once
  // more at the end): what the user sees is the same as if they were
  // written at every comparison, at a fraction of the cost.
  int at[4] = {0, 0, 0, 0};
  auto showCounters = [&] {
    char counters[64];
    std::snprintf(counters, sizeof counters, "%3d %3d %3d %3d", at[0], at[1], at[2], at[3]);
    PrintAt(11, counterCol, counters);
  };
  long comparisons = 0;
  int gap = count;
  while (gap > 1) {
    gap = (gap + 1) / 2;
    for (int j = 1; j <= gap; ++j) {
      for (int i = j; i <= count - gap; i += gap) {
        nameIndex[0] = std::move(nameIndex[i + gap]);
        int k = i;
        while (k >= 1) {
          at[0] = gap, at[1] = j, at[2] = i, at[3] = k;
          if (++comparisons % kComparisonsPerFlush == 0) {
            showCounters();
            platform::Screen().FlushSoon();
          }
          if (!IndexKeyBelow(nameIndex[0], nameIndex[k])) break;
          nameIndex[k + gap] = std::move(nameIndex[k]);
          k -= gap;
        }
        nameIndex[k + gap] = std::move(nameIndex[0]);
        nameIndex[0].clear();
      }
    }
  }
  if (comparisons > 0) showCounters();
}

void ResetNameIndexState() {
  for (auto& entry : nameIndex) entry.clear();
  nameIndexAux.fill(0);
}

}  // namespace tellara
