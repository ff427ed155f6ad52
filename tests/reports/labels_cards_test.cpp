// Mailing labels and note cards: the pieces on both sinks, the text file,
// and on paper the adjustments, the pauses for a new sheet (each sheet a
// print job of its own), a first sheet used in part, no line after the last
// piece, and the test sheet.
#include "reports/labels_cards.h"

#include "core/extra_options.h"
#include "core/settings.h"
#include "reports/list_reports.h"
#include "reports/page_layout.h"
#include "reports/report_run.h"
#include "reports/report_test_support.h"
#include "screen/frame.h"

namespace tellara::testing {
namespace {

// `lines` filled up with empty lines to `size`.
std::vector<std::string> Padded(std::vector<std::string> lines, size_t size) {
  lines.resize(size);
  return lines;
}

// `lines` up to the last that is not empty: a job on paper ends with the last
// line of its last piece, as the end of the job ends the page.
std::vector<std::string> UpToLastLine(std::vector<std::string> lines) {
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

ContactRecord With(ContactRecord record, std::initializer_list<std::pair<Field, const char*>> set) {
  for (const auto& [field, text] : set) record.Set(field, text);
  return record;
}

class LabelsCardsTest : public ReportTest {};

TEST_F(LabelsCardsTest, LabelPieces) {
  const ContactRecord longName = With(Contact("Featherstonehau", "Christopher"),
                                      {{Field::title, "Dr."}, {Field::homeCity, "Leeds"}});
  const ContactRecord companyOnly = With(Contact("Hopper", "Grace"), {{Field::company, "Navy"}});
  const ContactRecord fullWork = With(Contact("Hopper", "Grace"), {{Field::company, "Navy"},
                                                                   {Field::workStreet1, "Pier 4"},
                                                                   {Field::workStreet2, "Box 9"},
                                                                   {Field::workCity, "Arlington"},
                                                                   {Field::workState, "VA"}});
  const struct {
    const char* what;
    bool home, work;
    const char* shift;
    ContactRecord record;
    std::vector<std::string> text;
  } cases[] = {
      {"home then work, six lines each, the company second on the work label", true, true, "0",
       Ada(),
       Join({Padded({"Lady Ada Lovelace", "12 St James Square", "London, LN  SW1Y 4JH"}, 6),
             Padded({"Lady Ada Lovelace", "Engines Ltd", "Cambridge"}, 6)})},
      {"a name of 31 characters has the first initial", true, false, "0", longName,
       Padded({"Dr. C. Featherstonehau", "Leeds"}, 6)},
      {"a name of 30 characters is kept", true, false, "0",
       With(longName, {{Field::firstMiddle, "Christophe"}}),
       Padded({"Dr. Christophe Featherstonehau", "Leeds"}, 6)},
      {"horizontal adjustment 3: every line from column 4 on paper", true, false, "3", Ada(),
       Padded({"Lady Ada Lovelace", "12 St James Square", "London, LN  SW1Y 4JH"}, 6)},
      {"no home address: no home label; a company alone makes a work label", true, true, "0",
       companyOnly, Padded({"Grace Hopper", "Navy"}, 6)},
      {"a work label of five lines and one empty line", false, true, "0", fullWork,
       Padded({"Grace Hopper", "Navy", "Pier 4", "Box 9", "Arlington, VA"}, 6)},
  };
  for (const auto& c : cases) {
    labelHome = c.home ? "X" : " ";
    labelWork = c.work ? "X" : " ";
    labelAdjHorizontal = c.shift;
    const Output out = Entries(WriteLabels, c.record, kPiecePageFormat);
    EXPECT_EQ(out.text, c.text) << c.what;
    EXPECT_EQ(out.paper, UpToLastLine(std::string(c.shift) == "3" ? OnPaper(c.text) : c.text))
        << c.what;
    EXPECT_EQ(out.entries, static_cast<int>(c.text.size() / 6)) << c.what;
  }
}

TEST_F(LabelsCardsTest, CardPieces) {
  const std::string rule = Repeat('=', 45);
  const ContactRecord full = With(Ada(), {{Field::homeFax, "020 7946 0002"},
                                          {Field::annivMonth, "07"},
                                          {Field::annivDay, "08"},
                                          {Field::annivYear, "1835"}});
  const ContactRecord ada = Contact("Lovelace", "Ada");
  const struct {
    const char* what;
    bool home, work;
    ContactRecord record;
    std::vector<std::string> text;
  } cases[] = {
      {"a full home card: columns 1, 13, 20, 25 and 31", true, false, full,
       Padded({"Lovelace, Ada, Lady", rule, "12 St James Square", "London, LN  SW1Y 4JH",
               Columns("Phone: 020 7946 0001", 25, "FAX: 020 7946 0002"),
               Columns(Columns("Ada", 13, "B'Day: 12/10/1815"), 31, "Anv: 07/08/1835"),
               Columns("William", 20, "B'Day: 05/21/    "),
               Columns("Byron", 20, "B'Day: 12/10/1835"), "mathematician"},
              18)},
      {"a work card: job, company, address, who", false, true, Ada(),
       Padded({"Lovelace, Ada, Lady", rule, "Analyst", "Engines Ltd", "Cambridge", "mathematician"},
              18)},
      {"a spouse alone makes a home card of 18 lines, and no work card", true, true,
       With(ada, {{Field::spouseName, "William"}}), Padded({"Lovelace, Ada", rule, "William"}, 18)},
      {"a phone without FAX; the nickname line below it", true, false,
       With(ada, {{Field::homePhone, "555-0100"}, {Field::nickname, "Addie"}}),
       Padded({"Lovelace, Ada", rule, "Phone: 555-0100", "Addie"}, 18)},
      {"a birthday without nickname at column 13", true, false,
       With(ada, {{Field::birthMonth, "12"}, {Field::birthDay, "10"}}),
       Padded({"Lovelace, Ada", rule, FromColumn(13, "B'Day: 12/10/    ")}, 18)},
      {"a family birthday without its name still leaves the card 18 lines", true, false,
       With(ada,
            {{Field::other2BirthMonth, "05"}, {Field::other2BirthDay, "17"}, {Field::who, "x"}}),
       Padded({"Lovelace, Ada", rule, FromColumn(20, "B'Day: 05/17/    "), "x"}, 18)},
      {"work phone, FAX and e-mail", false, true,
       With(ada, {{Field::job, "Admiral"},
                  {Field::workPhone, "555-0101"},
                  {Field::workFax, "555-0102"},
                  {Field::workEmailOther, "grace@navy.mil"}}),
       Padded({"Lovelace, Ada", rule, "Admiral", Columns("Phone: 555-0101", 25, "FAX: 555-0102"),
               "E-mail: grace@navy.mil"},
              18)},
  };
  for (const auto& c : cases) {
    cardHome = c.home ? "X" : " ";
    cardWork = c.work ? "X" : " ";
    const Output out = Entries(WriteCards, c.record, kPiecePageFormat);
    EXPECT_EQ(out.text, c.text) << c.what;
    EXPECT_EQ(out.paper, UpToLastLine(OnPaper(c.text)))
        << c.what << ": the default adjustment of 3";
    EXPECT_EQ(out.entries, 1) << c.what;
  }
}

// A text file of cards: the pieces at their base columns, 18 lines each,
// without heading, adjustments or pauses.
TEST_F(LabelsCardsTest, CardsInATextFile) {
  StartWith({Ada(), Contact("Nobody", "Without Data"), Ada()});
  cardPauseAfter = "1";
  cardAdjVertical = "2";
  reportKind = ReportKind::Rolodex;
  Type("\r\r");  // the offered name
  Type("x");     // the closing message
  WriteListReportToFile();
  EXPECT_EQ(hp.keyboard.Pending(), 0u) << "no pause took a key";
  EXPECT_NE(Find(11, " Text File Created as ROLODEX.TXT "), 0) << ScreenDump();
  const auto lines = LinesOf(dir.Read("ROLODEX.TXT"));
  ASSERT_EQ(lines.size(), 4u * 18) << "home and work card of each Ada";
  for (size_t card : {0u, 2u}) {
    EXPECT_EQ(lines[card * 18], "Lovelace, Ada, Lady") << card;
    EXPECT_EQ(lines[card * 18 + 4], "Phone: 020 7946 0001") << card;
    EXPECT_EQ(lines[card * 18 + 5], Columns("Ada", 13, "B'Day: 12/10/1815")) << card;
    EXPECT_EQ(lines[card * 18 + 6], Columns("William", 20, "B'Day: 05/21/    ")) << card;
  }
  EXPECT_EQ(lines[18 + 2], "Analyst") << "the work card follows the home card";
}

// Labels on paper with a pause count: what each sheet holds, the pauses and
// the end feed.
class LabelSheetsTest : public LabelsCardsTest {
 protected:
  // Keeps, at every key wait with " Printing Paused . . . " on the screen,
  // the number of print jobs ended by then.
  class PauseWatch : public platform::Keyboard {
   public:
    explicit PauseWatch(platform::HeadlessPlatform& hp) : hp_(hp) {}
    std::optional<std::string> Read(int timeoutMs) override {
      if (timeoutMs != 0 &&
          hp_.console.RowText(11).find(" Printing Paused . . . ") != std::string::npos) {
        jobsEndedAtPauses.push_back(hp_.printer.jobsEnded);
      }
      return hp_.keyboard.Read(timeoutMs);
    }
    std::vector<int> jobsEndedAtPauses;

   private:
    platform::HeadlessPlatform& hp_;
  };

  // `count` contacts with a home city, then `after` without an address.
  void StartWithLabels(int count, int after) {
    std::vector<ContactRecord> records;
    for (int i = 0; i < count; ++i) {
      records.push_back(
          With(Contact("Name" + std::to_string(i + 1), "A"), {{Field::homeCity, "Rome"}}));
    }
    for (int i = 0; i < after; ++i) records.push_back(Contact("Nobody", "B"));
    StartWith(records);
    reportKind = ReportKind::Labels;
    labelWork = " ";
    labelPauseAfter = "10";
    labelAdjVertical = "1";
  }
  // The lines of job `i`.
  std::vector<std::string> Job(size_t i) const { return LinesOf(hp.printer.jobs.at(i).bytes); }
  // A sheet: the top feed, `used` labels' worth of empty lines, and the
  // labels of Name`first` on, up to the last line of the last.
  static std::vector<std::string> Sheet(int first, int labels, int used = 0) {
    std::vector<std::string> lines(1 + 6 * static_cast<size_t>(used));
    for (int i = first; i < first + labels; ++i) {
      const auto label = Padded({"A Name" + std::to_string(i), "Rome"}, 6);
      lines.insert(lines.end(), label.begin(), label.end());
    }
    return UpToLastLine(lines);
  }
};

TEST_F(LabelSheetsTest, TwentyFiveLabelsPausingAfterTen) {
  StartWithLabels(25, 2);
  PauseWatch watch(hp);
  platform::current.keyboard = &watch;
  Type("y");   // Begin printing
  Type("xx");  // the keys of the two pauses
  PrintLabelsOrCards();
  EXPECT_EQ(watch.jobsEndedAtPauses, (std::vector<int>{1, 2}))
      << "a pause after the 10th and the 20th, each sheet sent before it";
  ASSERT_EQ(hp.printer.jobs.size(), 3u);
  EXPECT_EQ(Job(0), Sheet(1, 10));
  EXPECT_EQ(Job(1), Sheet(11, 10));
  EXPECT_EQ(Job(2), Sheet(21, 5)) << "the end of the job ejects the rest of the sheet";
  for (const auto& job : hp.printer.jobs) {
    EXPECT_TRUE(job.ended);
    EXPECT_EQ(job.format, kPiecePageFormat);
  }
  EXPECT_EQ(entryCount, 25);
  EXPECT_EQ(Tones().back(), DoneSound().back());
}

TEST_F(LabelSheetsTest, TenLabelsEndingWithTheLastRecord) {
  StartWithLabels(10, 0);
  PauseWatch watch(hp);
  platform::current.keyboard = &watch;
  Type("y");
  PrintLabelsOrCards();
  EXPECT_TRUE(watch.jobsEndedAtPauses.empty()) << "no pause";
  ASSERT_EQ(hp.printer.jobs.size(), 1u);
  EXPECT_EQ(Job(0), Sheet(1, 10)) << "no end feed";
}

TEST_F(LabelSheetsTest, ContinuousLabelsAreOneJob) {
  StartWithLabels(25, 0);
  labelPauseAfter = "0";
  Type("y");
  PrintLabelsOrCards();
  ASSERT_EQ(hp.printer.jobs.size(), 1u);
  EXPECT_EQ(Job(0), Sheet(1, 25)) << "no pause, no end feed, no form feed";
}

TEST_F(LabelSheetsTest, EscAtAPauseEndsThePrinting) {
  StartWithLabels(25, 0);
  Type("y");
  Key(keys::kEsc);  // at the first pause
  Type("x");        // the abort message
  PrintLabelsOrCards();
  EXPECT_NE(Find(11, " ***  Printing Aborted by User  *** "), 0) << ScreenDump();
  EXPECT_TRUE(abortFlag);
  ASSERT_EQ(hp.printer.jobs.size(), 1u) << "nothing more after the first sheet";
  EXPECT_EQ(Job(0), Sheet(1, 10));
  EXPECT_EQ(hp.keyboard.Pending(), 0u);
}

// The last pause falls after the last label when only records without
// labels follow it: the new sheet stays empty and is not sent.
TEST_F(LabelSheetsTest, NoSheetAfterAPauseThatNothingFollows) {
  StartWithLabels(10, 1);
  Type("y");
  Type("x");  // the pause
  PrintLabelsOrCards();
  ASSERT_EQ(hp.printer.jobs.size(), 1u);
  EXPECT_EQ(Job(0), Sheet(1, 10));
  EXPECT_EQ(Tones().back(), DoneSound().back());
}

// A sheet half used by an earlier run: the first sheet starts at the start
// position, the positions before it count towards the pause, and later
// sheets start fresh. A start past the sheet is a fresh sheet; on
// continuous stock the positions are skipped once.
TEST_F(LabelSheetsTest, TheFirstSheetStartsAtTheStartPosition) {
  const struct {
    const char* what;
    const char* start;
    const char* pause;
    int pauses;
    std::vector<std::vector<std::string>> jobs;
  } cases[] = {
      {"start at 6 of 10", "6", "10", 2, {Sheet(1, 5, 5), Sheet(6, 10), Sheet(16, 10)}},
      {"start at 10 of 10",
       "10",
       "10",
       3,
       {Sheet(1, 1, 9), Sheet(2, 10), Sheet(12, 10), Sheet(22, 4)}},
      {"start at 1: a fresh sheet", "1", "10", 2, {Sheet(1, 10), Sheet(11, 10), Sheet(21, 5)}},
      {"start past the sheet: a fresh sheet",
       "11",
       "10",
       2,
       {Sheet(1, 10), Sheet(11, 10), Sheet(21, 5)}},
      {"continuous stock, start at 3", "3", "0", 0, {Sheet(1, 25, 2)}},
  };
  for (const auto& c : cases) {
    FreshCase();
    StartWithLabels(25, 0);
    labelStartAt = c.start;
    labelPauseAfter = c.pause;
    Type("y");
    Type(std::string(static_cast<size_t>(c.pauses), 'x'));
    PrintLabelsOrCards();
    EXPECT_EQ(hp.keyboard.Pending(), 0u) << c.what << ": " << c.pauses << " pauses";
    ASSERT_EQ(hp.printer.jobs.size(), c.jobs.size()) << c.what;
    for (size_t i = 0; i < c.jobs.size(); ++i)
      EXPECT_EQ(Job(i), c.jobs[i]) << c.what << ", job " << i;
  }
}

// The vertical adjustment moves the pieces down; it never adds a line after
// the last piece, which on stock of one piece a page would feed a blank one.
TEST_F(LabelsCardsTest, AdjustmentLinesNeverLengthenAJob) {
  const std::vector<ContactRecord> records(9, Ada());
  for (const char* pause : {"0", "2"}) {
    FreshCase();
    StartWith(records);
    reportKind = ReportKind::Rolodex;
    cardWork = " ";
    cardPauseAfter = pause;
    ASSERT_EQ(cardAdjVertical, "1");
    Type("y");
    Type("xxxx");  // the pauses after cards 2, 4, 6 and 8
    PrintLabelsOrCards();
    const size_t perJob = std::string(pause) == "0" ? 9 : 2;
    ASSERT_EQ(hp.printer.jobs.size(), std::string(pause) == "0" ? 1u : 5u) << pause;
    for (size_t i = 0; i < hp.printer.jobs.size(); ++i) {
      const auto lines = LinesOf(hp.printer.jobs[i].bytes);
      const size_t cards = std::min(perJob, 9 - i * perJob);
      EXPECT_EQ(lines.front(), "") << "the adjustment, pause " << pause << ", job " << i;
      EXPECT_EQ(lines[1], "   Lovelace, Ada, Lady") << pause << ", job " << i;
      EXPECT_LE(lines.size(), cards * 18) << "pause " << pause << ", job " << i;
      EXPECT_EQ(lines.back(), "   mathematician") << "the job ends with the last card's last line";
    }
  }
}

// The test sheet: every position of a sheet outlined where its piece is
// printed, numbered, moved by the adjustments; two positions on continuous
// stock; nothing after the last outline.
TEST_F(LabelsCardsTest, TestSheet) {
  const struct {
    ReportKind kind;
    long vertical, horizontal, pause;
    size_t lines, height, width;  // of a piece; of its outline
    const char* name;
    long positions;
  } cases[] = {
      {ReportKind::Labels, 1, 3, 4, 6, 5, 31, "Label", 4},
      {ReportKind::Labels, 0, 0, 0, 6, 5, 31, "Label", 2},
      {ReportKind::Rolodex, 2, 0, 3, 18, 12, 45, "Card", 3},
  };
  for (const auto& c : cases) {
    FreshCase();
    PrintTestSheet(c.kind, c.vertical, c.horizontal, c.pause);
    ASSERT_EQ(hp.printer.jobs.size(), 1u);
    EXPECT_TRUE(hp.printer.jobs[0].ended);
    EXPECT_EQ(hp.printer.jobs[0].format, kPiecePageFormat);
    const auto lines = LinesOf(hp.printer.jobs[0].bytes);
    const std::string what = std::string(c.name) + " " + std::to_string(c.pause);
    ASSERT_EQ(lines.size(), c.vertical + (c.positions - 1) * c.lines + c.height) << what;
    const std::string indent(static_cast<size_t>(c.horizontal), ' ');
    const std::string rim = indent + "+" + Repeat('-', c.width - 2) + "+";
    for (long n = 1; n <= c.positions; ++n) {
      const size_t top = static_cast<size_t>(c.vertical) + (n - 1) * c.lines;
      EXPECT_EQ(lines[top], rim) << what << ", position " << n;
      EXPECT_EQ(lines[top + 1], indent + "|" +
                                    Columns(" " + std::string(c.name) + " " + std::to_string(n),
                                            static_cast<int>(c.width - 1), "|"))
          << what << ", position " << n;
      EXPECT_EQ(lines[top + 2], indent + "|" + Repeat(' ', c.width - 2) + "|") << what;
      EXPECT_EQ(lines[top + c.height - 1], rim) << what << ", position " << n;
    }
    EXPECT_TRUE(Played({750, 2}) && Played({1500, 2})) << what << ": the printed sound";
  }
}

TEST_F(LabelSheetsTest, NothingMatchingPrintsNothing) {
  StartWithLabels(0, 3);
  Type("y");
  Type("x");  // the no-match message
  PrintLabelsOrCards();
  EXPECT_NE(Find(11, " No Records Match the Selected Filters "), 0) << ScreenDump();
  EXPECT_TRUE(hp.printer.jobs.empty()) << "not even the top feed";
}

}  // namespace
}  // namespace tellara::testing
