// The name index: its entries, the order of their keys, and the Shell sort
// with its box and counters.
#include "data/name_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/settings.h"
#include "data/data_file.h"
#include "data/data_test_support.h"
#include "screen/frame.h"
#include "test_support.h"

namespace tellara::testing {
namespace {

TEST(NameIndexEntry, IsTheFourDigitSlotThenLastCommaFirstWithoutTrailingBlanks) {
  EXPECT_EQ(MakeIndexKey(7, Contact("Smith", "John Q")), "0007Smith,John Q");
  EXPECT_EQ(MakeIndexKey(1000, Contact("Van Dyke", "Al")), "1000Van Dyke,Al");
  EXPECT_EQ(MakeIndexKey(42, Contact("", "")), "0042,");
  // 15 and 20 characters: the widest names, nothing cut.
  EXPECT_EQ(MakeIndexKey(1, Contact("ABCDEFGHIJKLMNO", "abcdefghijklmnopqrst")),
            "0001ABCDEFGHIJKLMNO,abcdefghijklmnopqrst");
  EXPECT_EQ(IndexRecordNumber("0007Smith,John Q"), 7);
  EXPECT_EQ(IndexRecordNumber("1000Van Dyke,Al"), 1000);
}

TEST(NameIndexKey, OrdersByUpperCasedBytesWithAPrefixFirst) {
  const struct {
    const char* lower;
    const char* higher;
    bool equal;  // neither key is below the other
  } cases[] = {
      {"0001Van Dyke,Al", "0002Vance,Al", false},  // a blank sorts before letters
      {"0001Smith,Zed", "0002Smithe,Al", false},   // so does the comma
      {"0003SMITH,J", "0001SMITHSON,A", false},    // the record number plays no part
      {"0001Smith,Jo", "0002Smith,John", false},   // a prefix comes first
      {"0001Smith,", "0002Smith,A", false},        // no first name first
      {"0001smith,john", "0002SMITH,JOHN", true},  // letter case does not count ...
      {"0001McDonald,A", "0002MCDONALD,a", true},  // ... anywhere in the key
      {"0001zz,A", "0002_,A", false},              // z is Z (90), before _ (95)
      {"0001Zorro,A", "0002\x81ller,A", false},    // bytes above 127 after the letters
      {"0001\x81,A", "0002\x9A,A", false},         // and unsigned: 129 before 154
      {"0001O'Brien,Al", "0002OBrien,Al", false},  // punctuation by its byte value
  };
  for (const auto& c : cases) {
    const std::string a = c.lower;
    const std::string b = c.higher;
    SCOPED_TRACE(a + " / " + b);
    EXPECT_EQ(IndexKeyBelow(a, b), !c.equal);
    EXPECT_FALSE(IndexKeyBelow(b, a));
  }
}

class NameIndexSortTest : public ScenarioTest {
 protected:
  void Fill(const std::vector<std::string>& entries) {
    for (size_t p = 0; p < entries.size(); ++p) nameIndex[p + 1] = entries[p];
    recordCount = static_cast<int>(entries.size());
  }
  std::vector<std::string> Entries() const {
    return {nameIndex.begin() + 1, nameIndex.begin() + 1 + recordCount};
  }
};

// The sort key as a plain function: the name with a-z upper-cased.
std::string KeyOf(const std::string& entry) {
  std::string key = entry.substr(4);
  for (auto& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return key;
}

TEST_F(NameIndexSortTest, GivesTheOrderOfAPlainSortByKey) {
  std::mt19937 random(20261221);
  // Few letters, so that many names share prefixes or are equal but for case.
  const std::string letters = "aAbBsSmM ,'-\x81\x9A";
  auto name = [&](size_t longest) {
    std::string out;
    const size_t length = 1 + random() % longest;
    for (size_t i = 0; i < length; ++i) out += letters[random() % letters.size()];
    return out;
  };
  for (int count : {0, 1, 2, 3, 5, 17, 64, 100, 333, 999, 1000}) {
    SCOPED_TRACE(count);
    std::vector<std::string> entries;
    for (int n = 1; n <= count; ++n) {
      entries.push_back(MakeIndexKey(n, Contact(name(6), name(4))));
    }
    Fill(entries);
    SortNameIndex();

    std::vector<std::string> sorted = Entries();
    std::vector<std::string> keys;
    for (const auto& e : sorted) keys.push_back(KeyOf(e));
    std::vector<std::string> expected;
    for (const auto& e : entries) expected.push_back(KeyOf(e));
    std::sort(expected.begin(), expected.end());  // std::string compares unsigned bytes
    EXPECT_EQ(keys, expected);

    // The same entries, each once: nothing lost, nothing doubled.
    std::sort(sorted.begin(), sorted.end());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(sorted, entries);
    EXPECT_TRUE(nameIndex[0].empty()) << "the work element holds no entry";
  }
}

TEST_F(NameIndexSortTest, ShowsTheSortBoxAndTheCountersOfTheLastComparison) {
  Fill({"0003Adams,A", "0001Baker,B", "0002Clark,C"});
  colWorkSpace_bg = 1;
  platform::Screen().ShowCursor(true);
  platform::Screen().Write(5, 1, "left over", 15, 4);
  SortNameIndex();

  // A cleared screen in the work-space colour, the cursor hidden.
  EXPECT_EQ(Row(5), std::string(80, ' '));
  EXPECT_EQ(At(5, 1).bg, 1);
  EXPECT_EQ(At(25, 80).bg, 1);
  EXPECT_FALSE(platform::Screen().CursorVisible());
  // The box on rows 10 to 12 and columns 23 to 57, the text centred on row 11 from column 25.
  EXPECT_EQ(At(10, 23).ch, static_cast<unsigned char>(cp::kTopLeft)) << ScreenDump();
  EXPECT_EQ(At(12, 57).ch, static_cast<unsigned char>(cp::kBottomRight)) << ScreenDump();
  EXPECT_EQ(Find(11, " Sorting . . ."), 25) << ScreenDump();
  // Gap 1, j 1, i 2, k 2: the last comparison of three entries in order,
  // as "### ### ### ###" from column 40.
  EXPECT_EQ(Text(11, 40, 15), "  1   1   2   2") << ScreenDump();
  EXPECT_EQ(Entries(), (std::vector<std::string>{"0003Adams,A", "0001Baker,B", "0002Clark,C"}));
}

TEST_F(NameIndexSortTest, OneEntryShowsTheBoxWithoutCountersAndMovesNothing) {
  Fill({"0001Only,One"});
  SortNameIndex();
  EXPECT_EQ(Find(11, " Sorting . . ."), 25) << ScreenDump();
  EXPECT_EQ(Text(11, 40, 15), std::string(15, ' '));
  EXPECT_EQ(nameIndex[1], "0001Only,One");

  Fill({});
  SortNameIndex();
  EXPECT_EQ(Find(11, " Sorting . . ."), 25) << "no entries: the box still shows";
}

TEST_F(NameIndexSortTest, TheCountersDoNotFlushTheTerminalAtEveryComparison) {
  std::vector<std::string> entries;
  for (int n = 1; n <= 1000; ++n) {
    entries.push_back(MakeIndexKey(n, Contact("Name" + std::to_string((n * 7919) % 1000), "F")));
  }
  Fill(entries);
  RowRecordingConsole console(11);
  platform::current.console = &console;
  SortNameIndex();
  // Thousands of comparisons; the terminal hears of them now and then, and
  // sees the counters move while the sort works.
  EXPECT_LT(console.flushes, 30);
  ASSERT_GE(console.seen.size(), 3u);
  EXPECT_NE(console.seen[1].substr(39, 15), console.seen[2].substr(39, 15));
  EXPECT_NE(console.seen[1].substr(39, 15), std::string(15, ' '));
}

}  // namespace
}  // namespace tellara::testing
