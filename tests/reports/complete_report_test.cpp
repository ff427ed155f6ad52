// The complete record report: the block on both sinks, the text file, four
// blocks to a printed page, and the single-record printout of F9 from the
// record form and from PERSONAL DATA.
#include "reports/complete_report.h"

#include "core/settings.h"
#include "data/filters.h"
#include "data/record_form.h"
#include "data/record_picker.h"
#include "reports/page_layout.h"
#include "reports/report_run.h"
#include "reports/report_test_support.h"
#include "screen/frame.h"

namespace tellara::testing {
namespace {

class CompleteReportTest : public ReportTest {
 protected:
  static std::vector<std::string> TextHeading() {
    return {Repeat(' ', 26) + "Complete TELLARA List", Repeat(' ', 28) + "December 21, 2026", "",
            kTextRule};
  }
  static std::vector<std::string> FirstPageHeader() {
    return {"",
            "",
            "",
            Repeat(' ', 30) + "Complete TELLARA List",
            Repeat(' ', 32) + "December 21, 2026",
            "",
            kPaperRule};
  }
  static std::vector<std::string> LaterPageHeader(const char* page) {
    std::string line = "   December 21, 2026";
    line.resize(71, ' ');
    return {"", "", "", line + page, "", kPaperRule};
  }
  static std::vector<std::string> PaperBlock() { return OnPaper(kAdaBlock); }
  static std::vector<std::string> PageEnd() { return {kPaperRule + "\f"}; }
  static std::vector<std::string> Between() { return {kPaperRule}; }
  // Prints the complete report, answering "Begin printing" with Y.
  void PrintIt() {
    Type("y");
    PrintCompleteRecords();
  }
};

TEST_F(CompleteReportTest, BlockOnBothSinks) {
  {
    TextFileSink file("BLOCK.TXT");
    WriteRecordBlock(Ada(), file);
    file.Finish();
  }
  EXPECT_EQ(LinesOf(dir.Read("BLOCK.TXT")), kAdaBlock);
  for (const auto& line : kAdaBlock) EXPECT_EQ(line.size(), 76u) << line;

  PrinterSink paper(kReportPageFormat);
  WriteRecordBlock(Ada(), paper);
  paper.Finish();
  EXPECT_EQ(LinesOf(Printed()), PaperBlock());

  // A record of blanks keeps every field at its width; empty dates are
  // "  /  /    ".
  PrinterSink empty(kReportPageFormat);
  WriteRecordBlock(ContactRecord{}, empty);
  empty.Finish();
  const auto lines = LinesOf(hp.printer.jobs.back().bytes);
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[1],
            "   Who: " + Repeat(' ', 27) + "Birthday:   /  /     Anniversary:   /  /    ");
  EXPECT_EQ(lines[10].substr(30, 10), "  /  /    ");
  for (const auto& line : lines) EXPECT_EQ(line.size(), 79u) << line;
}

TEST_F(CompleteReportTest, TextFileOfTwoRecords) {
  StartWith({Ada(), Ada()});
  Type("\r\r");  // the offered name COMPLETE.TXT
  Type("x");     // the closing message
  WriteCompleteRecordsToFile();
  EXPECT_EQ(LinesOf(dir.Read("COMPLETE.TXT")),
            Join({TextHeading(), kAdaBlock, {kTextRule}, kAdaBlock, {kTextRule}}));
  EXPECT_NE(Find(11, " Text File Created as COMPLETE.TXT "), 0) << ScreenDump();
  EXPECT_TRUE(Played({2000, 1})) << "the done sound";
}

TEST_F(CompleteReportTest, FiveRecordsPrintOnTwoPages) {
  StartWith({Ada(), Ada(), Ada(), Ada(), Ada()});
  PrintIt();
  EXPECT_EQ(LinesOf(Printed()), Join({FirstPageHeader(), PaperBlock(), Between(), PaperBlock(),
                                      Between(), PaperBlock(), Between(), PaperBlock(), PageEnd(),
                                      LaterPageHeader("Page   2"), PaperBlock(), PageEnd()}));
  ASSERT_EQ(hp.printer.jobs.size(), 1u) << "one job for the report";
  EXPECT_TRUE(hp.printer.jobs[0].ended);
  EXPECT_EQ(hp.printer.jobs[0].format, kReportPageFormat);
  EXPECT_EQ(Printed().find("\r\n\f"), std::string::npos) << "no line end before a form feed";
  EXPECT_TRUE(Played({2000, 1})) << "the done sound";
}

TEST_F(CompleteReportTest, FourRecordsEndingTheFileMakeOnePage) {
  StartWith({Ada(), Ada(), Ada(), Ada()});
  PrintIt();
  EXPECT_EQ(LinesOf(Printed()), Join({FirstPageHeader(), PaperBlock(), Between(), PaperBlock(),
                                      Between(), PaperBlock(), Between(), PaperBlock(), PageEnd()}))
      << "closed after the fourth block, and no further header";
}

// Only the records before a last one that does not match are printed: the
// last page is closed at the end, and the done sound follows.
TEST_F(CompleteReportTest, LastPageClosedWhenTheLastRecordDoesNotMatch) {
  ContactRecord elsewhere = Ada();
  elsewhere.Set(Field::homeCity, "Paris");
  elsewhere.Set(Field::workCity, "Paris");
  StartWith({Ada(), elsewhere});
  filterCity = "London";
  filterSummary = BuildFilterSummary();
  PrintIt();
  EXPECT_EQ(LinesOf(Printed()), Join({FirstPageHeader(), PaperBlock(), PageEnd()}));
  EXPECT_TRUE(Played({2000, 1}));
  EXPECT_EQ(Find(11, "No Records Match"), 0);
}

// F9 on the record form prints the record as typed, between two rules, as
// one job of its own, and the form goes on; nothing is saved by it.
TEST_F(CompleteReportTest, F9OnTheRecordFormPrintsTheTypedRecord) {
  StartWith({});
  textLines[0] = "ADD RECORD";
  recordBuffer = ContactRecord{};
  Key(keys::kTab);
  Type("Grace");
  Key(keys::kTab);
  Type("hopper");
  Ext(keys::kF9);
  Key(keys::kEsc);
  Type("n");  // do not save
  EditRecordForm();
  const auto lines = LinesOf(Printed());
  ASSERT_EQ(lines.size(), 16u) << Printed();
  EXPECT_EQ(lines[0], kPaperRule);
  EXPECT_EQ(lines[1], "   NAME   Title:       First/Middle: Grace" + Repeat(' ', 16) +
                          "Last: hopper" + Repeat(' ', 9));
  EXPECT_EQ(lines[14], kPaperRule);
  EXPECT_EQ(lines[15], "");
  EXPECT_EQ(hp.printer.jobs.size(), 1u);
  EXPECT_TRUE(hp.printer.jobs[0].ended);
  EXPECT_TRUE(formAbandoned);
  EXPECT_EQ(Slots(), 0) << "printing saves nothing";
  EXPECT_TRUE(Played({750, 2}) && Played({1500, 2})) << "the printed sound";
}

TEST_F(CompleteReportTest, QuickPrintIsSilentWithSoundOff) {
  soundSetting = "OFF";
  QuickPrintRecord(Ada());
  EXPECT_TRUE(Tones().empty());
  EXPECT_EQ(LinesOf(Printed()), Join({{kPaperRule}, PaperBlock(), {kPaperRule, ""}}));
}

}  // namespace
}  // namespace tellara::testing
