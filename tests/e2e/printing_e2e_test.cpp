// The real binary prints through the real print spooler: a private CUPS
// scheduler of the test's own, whose queue turns each job into a PDF file,
// read back with pdftotext. Each page of a report comes out as one sheet of
// A4 or Letter, with its header, columns and page ends where they belong; a
// stopped scheduler is explained in the error box and the program goes on.
#include "data/record.h"
#include "print_scheduler.h"

namespace tellara::e2e {
namespace {

// Five contacts, each with a home phone: two pages of complete records, a
// phone list of one page.
std::string FiveContacts() {
  std::string file;
  const char* names[] = {"Babbage", "Lovelace", "Hopper", "Turing", "Zuse"};
  for (const char* name : names) {
    ContactRecord r;
    r.Set(Field::lastName, name);
    r.Set(Field::firstMiddle, "Test");
    r.Set(Field::homeCity, "London");
    r.Set(Field::homePhone, "020 7946 0000");
    file += r.bytes;
  }
  return file;
}

// The paper of the queue and the page size pdfinfo gives for it.
struct Paper {
  const char* media;
  const char* size;
};

void PrintTo(const Paper& paper, std::ostream* out) {
  *out << paper.media;
}

// A scheduler on `media` paper and a TELLARA directory of the five contacts.
class PrintingTest : public SchedulerTest {
 protected:
  void Start(const char* media) { SchedulerTest::Start(media, FiveContacts()); }
};

class PrintingE2e : public PrintingTest, public ::testing::WithParamInterface<Paper> {};

TEST_P(PrintingE2e, ReportsComeOutOneSheetAPage) {
  Start(GetParam().media);
  if (IsSkipped() || HasFatalFailure()) return;
  {
    TmuxSession session(dir);
    ASSERT_NO_FATAL_FAILURE(OpenReportFormatMenu(session));
    ASSERT_NO_FATAL_FAILURE(StartPrinting(session, "c", "C O M P L E T E   R E P O R T   M E N U"));
    ASSERT_NO_FATAL_FAILURE(BackToReportFormatMenu(session));
    ASSERT_NO_FATAL_FAILURE(StartPrinting(session, "p", "S P E C I A L   R E P O R T   M E N U"));
    ASSERT_NO_FATAL_FAILURE(BackToReportFormatMenu(session));
    session.Send("Escape");
    ASSERT_TRUE(session.WaitFor("M A I N   M E N U"));
    EXPECT_EQ(session.ExitFromMainMenu(), 0);
  }
  const auto pdfs = scheduler->Pdfs();
  ASSERT_EQ(pdfs.size(), 2u) << "one job for each report";

  // The complete report: four records on page 1, one on page 2, and no
  // empty sheet after either form feed.
  const std::string& complete = pdfs[0];
  EXPECT_EQ(PagesOf(complete), 2);
  EXPECT_EQ(InfoOf(complete, "Page size"), GetParam().size);
  const auto words = WordsOf(complete);
  const Word title = Find(words, "Complete");
  EXPECT_EQ(title.page, 1);
  EXPECT_EQ(title.line, 4) << "after the three empty lines of the top margin";
  EXPECT_EQ(title.col, 31);
  const Word first = Find(words, "NAME");
  EXPECT_EQ(first.line, 8);
  EXPECT_EQ(first.col, 4) << "the left margin";
  EXPECT_EQ(Find(words, "Turing").page, 1);
  const Word last = Find(words, "Zuse");
  EXPECT_EQ(last.page, 2);
  EXPECT_EQ(last.line, 7) << "below page 2's header of date and page number";
  EXPECT_EQ(last.col, 65) << "after \"Last: \" at column 59";
  const Word page = Find(words, "Page", 2);
  EXPECT_EQ(page.line, 4);
  EXPECT_EQ(page.col, 72);
  EXPECT_EQ(Find(words, "2", 2).col, 79);
  int rules = 0;
  for (const Word& w : words) {
    if (w.page == 1 && w.text == std::string(76, '=')) {
      ++rules;
      EXPECT_EQ(w.col, 4);
    }
  }
  EXPECT_EQ(rules, 5) << "the header's, three between records and the closing one";
  const std::string options = PrivateScheduler::OptionsOf(complete);
  for (const char* option : {"cpi=12", "lpi=7.5", "page-left=36", "page-bottom=36"}) {
    EXPECT_NE(options.find(option), std::string::npos) << option << " in " << options;
  }

  // The phone list: one page, the phones in their column.
  const std::string& phones = pdfs[1];
  EXPECT_EQ(PagesOf(phones), 1);
  const auto phoneWords = WordsOf(phones);
  const Word name = Find(phoneWords, "Babbage,");
  EXPECT_EQ(name.line, 8);
  EXPECT_EQ(name.col, 4);
  const Word label = Find(phoneWords, "Home");
  EXPECT_EQ(label.line, 8);
  EXPECT_EQ(label.col, 36);
  EXPECT_EQ(Find(phoneWords, "Zuse,").line, 12);
}

INSTANTIATE_TEST_SUITE_P(Paper, PrintingE2e,
                         ::testing::Values(Paper{"A4", "595 x 842 pts (A4)"},
                                           Paper{"Letter", "612 x 792 pts (letter)"}),
                         [](const auto& info) { return std::string(info.param.media); });

class PrintingStoppedE2e : public PrintingTest {};

TEST_F(PrintingStoppedE2e, StoppedSchedulerIsExplainedAndTheProgramGoesOn) {
  Start("A4");
  if (IsSkipped() || HasFatalFailure()) return;
  scheduler->Stop();
  TmuxSession session(dir);
  ASSERT_NO_FATAL_FAILURE(OpenReportFormatMenu(session));
  ASSERT_NO_FATAL_FAILURE(StartPrinting(session, "p", "S P E C I A L   R E P O R T   M E N U"));
  ASSERT_TRUE(session.WaitFor("E R R O R"));
  EXPECT_TRUE(session.WaitFor("No printer could be reached: is lp (CUPS) installed and running?"));
  EXPECT_TRUE(session.WaitFor("Set a default printer or name one in LPDEST/PRINTER (see README)."));
  EXPECT_TRUE(session.WaitFor("Report Error  68"));
  session.Send("Escape");
  ASSERT_TRUE(session.WaitFor("M A I N   M E N U"));
  EXPECT_EQ(session.ExitFromMainMenu(), 0);
}

}  // namespace
}  // namespace tellara::e2e
