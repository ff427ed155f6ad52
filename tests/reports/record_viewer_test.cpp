// View on Screen: one record at a time in the record form's frame, Space,
// Esc and F9, the end of the list, and the filters.
#include "reports/record_viewer.h"

#include "core/settings.h"
#include "data/filters.h"
#include "reports/report_run.h"
#include "reports/report_test_support.h"
#include "screen/frame.h"

namespace tellara::testing {
namespace {

const char* const kEndOfList = "\x11 \x11 \x11   E N D   O F   L I S T   \x10 \x10 \x10";

class RecordViewerTest : public ReportTest {
 protected:
  // Three contacts of which only the first lives in London.
  void StartWithThree() {
    ContactRecord paris = Ada();
    paris.Set(Field::lastName, "Curie");
    paris.Set(Field::homeCity, "Paris");
    paris.Set(Field::workCity, "Paris");
    StartWith({Ada(), paris, paris});
  }
  void OnlyLondon() {
    filterCity = "London";
    filterSummary = BuildFilterSummary();
  }
  bool View() { return Run(ViewCompleteRecords); }
};

TEST_F(RecordViewerTest, ShowsEachRecordInTheFormFrame) {
  StartWithThree();
  Type(" ");
  View();  // waits on record 2
  EXPECT_EQ(Text(2, 30, 20), "VIEW COMPLETE RECORD");
  EXPECT_EQ(Text(3, 30, 20), "Record Number 2 of 3");
  EXPECT_EQ(At(3, 44).fg, colTextHighlight_fg);
  EXPECT_EQ(At(3, 49).fg, colTextHighlight_fg);
  EXPECT_EQ(At(3, 30).fg, colOther_fg);
  EXPECT_EQ(Text(6, 17, 5), "Lady ") << "the title at its full width";
  EXPECT_EQ(Text(6, 64, 15), "Curie          ");
  EXPECT_EQ(Text(8, 45, 10), "12/10/1815") << "the birthday in the frame's date";
  EXPECT_EQ(Text(20, 12, 16), "First programmer");
  EXPECT_EQ(Text(20, 75, 4), "AB  ");
  EXPECT_EQ(At(20, 12).fg, colTextHighlight_fg);
  EXPECT_EQ(Text(23, 24, 32), " Press SPACEBAR for Next Record ");
  EXPECT_EQ(Text(25, 66, 6), "9=Prnt");
}

// With a filter that matches only record 1 of 3, Space leads from record 1
// to the end of the list; then F9 prints, other keys beep and Esc leaves.
TEST_F(RecordViewerTest, FilterMatchingOnlyTheFirstRecord) {
  StartWithThree();
  OnlyLondon();
  Type(" ");
  EXPECT_FALSE(View());
  EXPECT_EQ(Text(3, 30, 20), "Record Number 1 of 3") << ScreenDump();
  EXPECT_EQ(Text(23, 21, 37), kEndOfList);
  EXPECT_EQ(At(23, 21).fg, colTitlePrompt_fg);
  EXPECT_EQ(Tones(), (std::vector<std::pair<int, int>>{{500, 2}}));

  FreshCase();
  StartWithThree();
  OnlyLondon();
  Type(" ");
  Ext(keys::kF9);
  Type(" x");
  Key(keys::kEsc);
  EXPECT_TRUE(View());
  EXPECT_EQ(LinesOf(Printed()), Join({{kPaperRule}, OnPaper(kAdaBlock), {kPaperRule, ""}}))
      << "record 1, after the end of the list";
  EXPECT_EQ(Tones(),
            (std::vector<std::pair<int, int>>{{500, 2}, {750, 2}, {1500, 2}, {100, 4}, {100, 4}}))
      << "the end, the printout, and a beep each for Space and x";
}

// F9 prints the record being shown and the viewer keeps waiting on it.
TEST_F(RecordViewerTest, F9KeepsTheRecord) {
  StartWithThree();
  Ext(keys::kF9);
  Type("q");
  Key(keys::kEsc);
  EXPECT_TRUE(View());
  EXPECT_EQ(hp.printer.jobs.size(), 1u);
  EXPECT_TRUE(hp.printer.jobs[0].ended);
  EXPECT_EQ(LinesOf(Printed())[1], "   " + kAdaBlock[0]);
  EXPECT_EQ(Text(3, 30, 20), "Record Number 1 of 3");
  EXPECT_TRUE(abortFlag);
  EXPECT_EQ(Text(23, 24, 32), " Press SPACEBAR for Next Record ") << "no end of list after Esc";
}

TEST_F(RecordViewerTest, NoMatchingRecord) {
  StartWithThree();
  filterCity = "Nowhere";
  filterSummary = BuildFilterSummary();
  Type("x");
  EXPECT_TRUE(View());
  EXPECT_NE(Find(11, " No Records Match the Selected Filters "), 0) << ScreenDump();
  EXPECT_EQ(Tones(), (std::vector<std::pair<int, int>>{{300, 3}, {150, 3}}))
      << "no end-of-list tone when nothing was shown";
}

TEST_F(RecordViewerTest, SilentWithSoundOff) {
  StartWithThree();
  soundSetting = "OFF";
  Type("   ");  // to the end of the list
  Ext(keys::kF9);
  Type("x");
  Key(keys::kEsc);
  EXPECT_TRUE(View());
  EXPECT_EQ(Text(23, 21, 37), kEndOfList);
  EXPECT_FALSE(Printed().empty());
  EXPECT_TRUE(Tones().empty());
}

}  // namespace
}  // namespace tellara::testing
