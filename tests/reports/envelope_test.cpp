// Envelopes: the layout (return address, where the address block begins,
// its column and spacing, the shortened addressee of short envelopes, the
// feed after it) and the screens before printing (the picker, Home or Work
// with help, "Ready to Print").
#include "reports/envelope.h"

#include "core/settings.h"
#include "reports/page_layout.h"
#include "reports/report_test_support.h"
#include "screen/frame.h"

namespace tellara::testing {
namespace {

// Checks envelopes at two levels. The layout tests set the `env...` and `personal...` globals, let
// WriteEnvelope write one record to a paper sink and compare the resulting lines with an expected
// list. The tests on PrintEnvelopeTest queue their keys first, then run the whole PrintEnvelope
// dialogue and look at the screen, the keys left over and the print jobs. WriteEnvelope gets only
// the record and the sink, so every other input travels through those globals and has to be set
// before the call.
class EnvelopeTest : public ReportTest {
 protected:
  void FreshCase() override {
    ReportTest::FreshCase();
    personalName = "Pat Sender";
    personalCompany = "Sender Co";
    personalStreet = "1 Main St";
    personalBoxApt = "Box 7";
    personalCity = "Austin";
    personalState = "TX";
    personalZip = "78701";
  }
  // The lines of the envelope for `record` and `choice`.
  std::vector<std::string> EnvelopeOf(const ContactRecord& record, Address choice) {
    // The choice of Home or Work is no parameter of WriteEnvelope; it arrives there through this
    // global.
    envChoice = choice;
    // The printed output grows from case to case within a test, so only the part after this offset
    // belongs to the present envelope.
    const size_t before = Printed().size();
    PrinterSink sink(kPiecePageFormat);
    WriteEnvelope(record, sink);
    sink.Finish();
    return LinesOf(Printed().substr(before));
  }
};

// An envelope: `top` from line 1, the lines of `block` at `col` from line
// `first`, and empty lines up to `total`.
std::vector<std::string> Envelope(std::vector<std::string> top, int col,
                                  const std::vector<std::string>& block, size_t first,
                                  size_t total) {
  // Pads the return address to the line before the block: four return lines and `first` 13 give
  // eight empty lines. A `top` longer than `first` - 1 would be cut off, so the two must not
  // overlap.
  top.resize(first - 1);
  for (const std::string& line : block) top.push_back(line.empty() ? "" : FromColumn(col, line));
  top.resize(total);
  return top;
}

TEST_F(EnvelopeTest, Layout) {
  const std::vector<std::string> returnLines = {"Pat Sender", "1 Main St", "Box 7",
                                                "Austin, TX  78701"};
  const std::vector<std::string> ada = {"Lady Ada Lovelace", "", "12 St James Square", "",
                                        "London, LN  SW1Y 4JH"};
  // These records vary the number of lines between the addressee and the city. A single street or
  // company stands between two empty lines; with two or more the empty lines go, and with none a
  // single empty line remains.
  ContactRecord bothStreets = Ada();
  bothStreets.Set(Field::homeStreet2, "Flat 2");
  ContactRecord street2 = bothStreets;
  street2.Set(Field::homeStreet1, "");
  ContactRecord fullWork = Ada();
  fullWork.Set(Field::workStreet1, "Trinity St");
  fullWork.Set(Field::workStreet2, "Room 4");
  const struct {
    const char* what;
    const char* ticks;        // name, company, address
    const char* adjustments;  // envelope vertical, horizontal; address vertical, horizontal
    const char* width;
    ContactRecord record;
    Address choice;
    std::vector<std::string> lines;
  } cases[] = {
      {"width 4, four return lines: eight empty lines, the addressee on line 13", "X X", "0000",
       "4", Ada(), Address::Home, Envelope(returnLines, 41, ada, 13, 23)},
      {"horizontal adjustments 3 and 2: the return address at column 4, the address at 46", "X X",
       "0302", "4", Ada(), Address::Home, Envelope(OnPaper(returnLines), 46, ada, 13, 23)},
      {"vertical adjustments 2 and 1: two lines before the return address, the address on 14",
       "X X", "2010", "4", Ada(), Address::Home,
       Envelope(Join({{"", ""}, returnLines}), 41, ada, 14, 24)},
      {"the company ticked too", "XXX", "0000", "4", Ada(), Address::Home,
       Envelope({"Pat Sender", "Sender Co", "1 Main St", "Box 7", "Austin, TX  78701"}, 41, ada, 13,
                23)},
      {"nothing ticked: no return address, the address still on line 13", "   ", "0000", "4", Ada(),
       Address::Home, Envelope({}, 41, ada, 13, 23)},
      {"width 3: the address on line 10, no feed after it", "X X", "0000", "3", Ada(),
       Address::Home, Envelope(returnLines, 41, ada, 10, 14)},
      {"the feed ends at the envelope's last line", "X X", "0030", "4", Ada(), Address::Home,
       Envelope(returnLines, 41, ada, 16, 24)},
      {"both streets: single-spaced", "X X", "0000", "4", bothStreets, Address::Home,
       Envelope(returnLines, 41,
                {"Lady Ada Lovelace", "12 St James Square", "Flat 2", "London, LN  SW1Y 4JH"}, 13,
                22)},
      {"street 2 alone between empty lines", "X X", "0000", "4", street2, Address::Home,
       Envelope(returnLines, 41, {"Lady Ada Lovelace", "", "Flat 2", "", "London, LN  SW1Y 4JH"},
                13, 23)},
      {"work with the company alone between empty lines", "X X", "0000", "4", Ada(), Address::Work,
       Envelope(returnLines, 41, {"Lady Ada Lovelace", "", "Engines Ltd", "", "Cambridge"}, 13,
                23)},
      {"work with the company and both streets: single-spaced", "X X", "0000", "4", fullWork,
       Address::Work,
       Envelope(returnLines, 41,
                {"Lady Ada Lovelace", "Engines Ltd", "Trinity St", "Room 4", "Cambridge"}, 13, 23)},
      {"no home address: the addressee, an empty line, an empty city line", "X X", "0000", "4",
       Contact("Lovelace", "Ada"), Address::Home,
       Envelope(returnLines, 41, {"Ada Lovelace", "", ""}, 13, 21)},
  };
  for (const auto& c : cases) {
    envReturnName = std::string(1, c.ticks[0]);
    envReturnCompany = std::string(1, c.ticks[1]);
    envReturnAddress = std::string(1, c.ticks[2]);
    // The order of these pointers has to match the order of the digits in `adjustments`.
    std::string* adjustments[] = {&envAdjVertical, &envAdjHorizontal, &envAddrAdjVertical,
                                  &envAddrAdjHorizontal};
    for (int i = 0; i < 4; ++i) *adjustments[i] = std::string(1, c.adjustments[i]);
    // Ten inches put the address at column 41 and are beyond the limit of 7 inches, so no
    // addressee in these cases is shortened.
    envLength = "10";
    envWidth = c.width;
    EXPECT_EQ(EnvelopeOf(c.record, c.choice), c.lines) << c.what;
  }
}

TEST_F(EnvelopeTest, EmptyPersonalDataPrintsNoReturnAddress) {
  personalName = personalCompany = personalStreet = personalBoxApt = "";
  personalCity = personalState = personalZip = "";
  // With the company ticked as well, an empty field that is ticked must not leave a line of its
  // own.
  envReturnCompany = "X";
  envAdjVertical = "0";
  const auto lines = EnvelopeOf(Ada(), Address::Home);
  ASSERT_EQ(lines.size(), 23u);
  for (size_t i = 0; i < 12; ++i) EXPECT_EQ(lines[i], "") << i;
  // Column 44 is the 41 of a ten-inch envelope plus the default horizontal adjustment of 3, which
  // this test leaves alone.
  EXPECT_EQ(lines[12], FromColumn(44, "Lady Ada Lovelace"));
}

// Envelopes of 7 inches or less shorten the addressee to the first initial
// only when the full line is longer than the columns from the address
// column to the right edge; longer envelopes never do.
TEST_F(EnvelopeTest, ShortEnvelopesShortenOnlyWhatDoesNotFit) {
  ContactRecord record = Contact("Featherstonehau", "Christopher John");
  record.Set(Field::title, "Dr.");
  record.Set(Field::homeCity, "Leeds");
  const std::string full = "Dr. Christopher John Featherstonehau";  // 36 characters
  // At 10 characters an inch, the columns left are 10 x length - `col` + 1: 5 inches and column 15
  // leave 36, column 16 leaves 35. Shortening happens once and nothing is cut after it: the 22
  // characters of the short form still print whole where only 13 columns are left.
  const struct {
    const char* length;
    const char* shift;  // the address's horizontal adjustment
    int col;
    std::string addressee;
  } cases[] = {
      {"6", "0", 16, full},                       // 45 columns left
      {"5", "2", 15, full},                       // 36 columns left: it just fits
      {"5", "3", 16, "Dr. C. Featherstonehau"},   // 35 columns left
      {"7", "40", 58, "Dr. C. Featherstonehau"},  // 13 columns left
      {"8", "40", 73, full},                      // longer than 7 inches: always whole
  };
  // The return address's adjustment would move the block too, so it is zero here and `shift` alone
  // decides the column.
  envAdjHorizontal = "0";
  for (const auto& c : cases) {
    envLength = c.length;
    envAddrAdjHorizontal = c.shift;
    const auto lines = EnvelopeOf(record, Address::Home);
    ASSERT_GE(lines.size(), 15u);
    EXPECT_EQ(lines[12], FromColumn(c.col, c.addressee)) << c.length << " x " << c.shift;
    EXPECT_EQ(lines[14], FromColumn(c.col, "Leeds")) << c.length << " x " << c.shift;
  }
}

class PrintEnvelopeTest : public EnvelopeTest {
 protected:
  void FreshCase() override {
    EnvelopeTest::FreshCase();
    ContactRecord babbage = Contact("Babbage", "Charles");
    babbage.Set(Field::homeCity, "London");
    // The picker's letters follow the order of the names, so the tests choose Ada with "b".
    StartWith({babbage, Ada()});  // A Babbage, B Lovelace
    envLength = "9";
    envWidth = "4";
  }
};

// All keys are queued before the run and are read in order by the picker, the Home or Work
// question and "Ready to Print". A changed order of screens would hand them to the wrong one.
TEST_F(PrintEnvelopeTest, TheChosenAddressOnAPageOfTheEnvelopesSize) {
  Type("b");  // Lovelace
  Type("h");
  Key(keys::kEnter);
  Type("y");  // Ready to Print
  ASSERT_TRUE(Run(PrintEnvelope));
  EXPECT_NE(Find(8, "Preparing to Print Envelope for Ada Lovelace"), 0) << ScreenDump();
  // The prompt takes 29 of the 33 characters, so the answer itself starts at column 24 + 29 = 53,
  // where OnlyHOrWIsTaken reads it.
  EXPECT_EQ(Text(12, 24, 33), "Print Home or Work Address:  HOME") << "h shown as HOME";
  ASSERT_EQ(hp.printer.jobs.size(), 1u);
  const auto& job = hp.printer.jobs[0];
  EXPECT_TRUE(job.ended);
  EXPECT_EQ(job.format.media, "Custom.9x4in");
  EXPECT_EQ(job.format.charsPerInch, 10);
  EXPECT_EQ(job.format.linesPerInch, 6);
  EXPECT_EQ(job.format.marginPoints, 0);
  const auto lines = LinesOf(job.bytes);
  EXPECT_EQ(lines[1], "   Pat Sender") << "the default adjustments: one line down, three across";
  EXPECT_EQ(lines[12], FromColumn(40, "Lady Ada Lovelace")) << "9 inches: column 36 + 3 + 1";
  EXPECT_EQ(lines[14], FromColumn(40, "12 St James Square"));
  EXPECT_EQ(job.bytes.find('\f'), std::string::npos) << "no form feed";
  EXPECT_EQ(Tones().back(), DoneSound().back());
}

TEST_F(PrintEnvelopeTest, HelpKeepsTheAnswer) {
  Type("b");
  Type("w");
  Ext(keys::kF1);
  // On the question itself Esc would decline and print nothing, so the job below also shows that
  // the help page alone took this key.
  Key(keys::kEsc);  // leaves the help page
  Key(keys::kEnter);
  Type("y");
  ASSERT_TRUE(Run(PrintEnvelope));
  EXPECT_EQ(envChoice, Address::Work);
  ASSERT_EQ(hp.printer.jobs.size(), 1u);
  // Index 14 is the third line of the block, where a company without streets stands between its
  // empty lines.
  EXPECT_EQ(LinesOf(hp.printer.jobs[0].bytes)[14], FromColumn(40, "Engines Ltd"));
}

TEST_F(PrintEnvelopeTest, OnlyHOrWIsTaken) {
  Type("b");
  Type("q");
  Key(keys::kEnter);  // refused: the question stays
  // The refused letter stays in the field and has to be removed before the new answer.
  Key(keys::kBackspace);
  Type("W");
  Key(keys::kEnter);
  Type("y");
  ASSERT_TRUE(Run(PrintEnvelope));
  EXPECT_EQ(envChoice, Address::Work);
  EXPECT_EQ(Text(12, 53, 4), "WORK");
  EXPECT_EQ(hp.printer.jobs.size(), 1u);
}

TEST_F(PrintEnvelopeTest, DecliningAtAnyStepPrintsNothing) {
  const struct {
    const char* what;
    std::vector<std::string> keys;
  } cases[] = {
      {"Esc in the picker", {"Esc"}},
      {"Esc at Home or Work", {"b", "Esc"}},
      {"No to Ready to Print", {"b", "h", "Enter", "n"}},
  };
  for (const auto& c : cases) {
    // Each case needs its own records, empty key queue and empty job list, or the counts below
    // would mix the cases.
    FreshCase();
    Keys(c.keys);
    EXPECT_TRUE(Run(PrintEnvelope)) << c.what;
    // No key left over means that the dialogue went as far as the step being declined. Run gives
    // true here too, so its result does not tell declining from printing.
    EXPECT_EQ(hp.keyboard.Pending(), 0u) << c.what;
    EXPECT_TRUE(hp.printer.jobs.empty()) << c.what;
  }
}

}  // namespace
}  // namespace tellara::testing
