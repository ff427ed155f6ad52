#include "data/name_index.h"

#include <cstdio>
#include <utility>

#include "data/data_file.h"
#include "platform/platform.h"
#include "screen/frame.h"
#include "screen/messages.h"
#include "screen/screen_io.h"

namespace tellara {
namespace {

// The terminal is brought up to date after this many comparisons, not after
// each one: a flush per comparison would cost far more than the sort.
constexpr long kComparisonsPerFlush = 2048;

unsigned char KeyByte(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 32) : u;
}

}  // namespace

std::string MakeIndexKey(int n, const ContactRecord& record) {
  char number[16];
  std::snprintf(number, sizeof number, "%04d", n);
  return number + record.Get(Field::lastName) + "," + record.Get(Field::firstMiddle);
}

int IndexRecordNumber(const std::string& entry) {
  return static_cast<int>(NumericValue(entry.substr(0, 4)));
}

bool IndexKeyBelow(const std::string& a, const std::string& b) {
  const size_t la = a.size() > 4 ? a.size() - 4 : 0;
  const size_t lb = b.size() > 4 ? b.size() - 4 : 0;
  const size_t n = la < lb ? la : lb;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char ca = KeyByte(a[i + 4]);
    const unsigned char cb = KeyByte(b[i + 4]);
    if (ca != cb) return ca < cb;
  }
  return la < lb;
}

void SortNameIndex() {
  UseRole(Role::WorkSpace);
  ClearScreen();
  platform::Screen().ShowCursor(false);
  textLines[0] = " Sorting . . .                 ";
  boxTop = 10;
  ShowMessage();
  platform::Screen().Flush();

  const int count = recordCount;
  const int counterCol = CentreColumn(static_cast<int>(textLines[0].size())) + 15;
  long comparisons = 0;
  char counters[64];
  int gap = count;
  while (gap > 1) {
    gap = (gap + 1) / 2;
    for (int j = 1; j <= gap; ++j) {
      for (int i = j; i <= count - gap; i += gap) {
        nameIndex[0] = std::move(nameIndex[i + gap]);
        int k = i;
        while (k >= 1) {
          std::snprintf(counters, sizeof counters, "%3d %3d %3d %3d", gap, j, i, k);
          PrintAt(11, counterCol, counters);
          if (++comparisons % kComparisonsPerFlush == 0) platform::Screen().Flush();
          if (!IndexKeyBelow(nameIndex[0], nameIndex[k])) break;
          nameIndex[k + gap] = std::move(nameIndex[k]);
          k -= gap;
        }
        nameIndex[k + gap] = std::move(nameIndex[0]);
        nameIndex[0].clear();
      }
    }
  }
}

void ResetNameIndexState() {
  for (auto& entry : nameIndex) entry.clear();
  nameIndexAux.fill(0);
}

}  // namespace tellara
