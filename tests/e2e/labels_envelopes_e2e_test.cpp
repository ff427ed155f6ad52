// Labels and envelopes from the real binary through the private print
// scheduler, with their print options set on the program's own screens:
// continuous labels on Letter come out eleven whole labels a page; with a
// pause count every sheet is a print job of its own, sent while the program
// waits for the next sheet; an envelope is a page of the size set for it,
// with the return address and the addressee where they belong.
#include "data/record.h"
#include "print_scheduler.h"

namespace tellara::e2e {
namespace {

// "Test Name01" to "Test NameNN", each with a home city: one label each.
std::string LabelContacts(int count) {
  std::string file;
  for (int i = 1; i <= count; ++i) {
    ContactRecord r;
    r.Set(Field::lastName, (i < 10 ? "Name0" : "Name") + std::to_string(i));
    r.Set(Field::firstMiddle, "Test");
    r.Set(Field::homeCity, "London");
    file += r.bytes;
  }
  return file;
}

// From the main menu to the PRINT OPTIONS MENU entry `entry` and its screen.
void OpenPrintOption(const TmuxSession& session, const std::string& entry, const char* title) {
  session.Type("6");
  ASSERT_TRUE(session.WaitFor("O P T I O N S   M E N U"));
  session.Type("4");
  ASSERT_TRUE(session.WaitFor("P R I N T   O P T I O N S   M E N U"));
  session.Type(entry);
  ASSERT_TRUE(session.WaitFor(title));
}

// Once an option screen is left, from the PRINT OPTIONS MENU back to the
// main menu.
void ReturnToMainMenu(const TmuxSession& session) {
  ASSERT_TRUE(session.WaitFor("8  Return to Options Menu"));
  session.Send("Escape");
  ASSERT_TRUE(session.WaitFor("6  Return to Main Menu"));
  session.Send("Escape");
  ASSERT_TRUE(session.WaitFor("M A I N   M E N U"));
}

// F10 on the option screen, then back to the main menu.
void SaveAndReturn(const TmuxSession& session) {
  session.Send("F10");
  ReturnToMainMenu(session);
}

// The fields of MAILING LABEL OPTIONS and ROLODEX OPTIONS.
enum PieceField { kVertical = 3, kStartAt = 5, kPause = 6 };

// Types `value` into `field` of the label ("5") or card ("6") options, from
// the main menu, and saves.
void SetPieceOption(const TmuxSession& session, const std::string& entry, PieceField field,
                    const std::string& value) {
  ASSERT_NO_FATAL_FAILURE(
      OpenPrintOption(session, entry, entry == "5" ? "MAILING LABEL OPTIONS" : "ROLODEX OPTIONS"));
  for (int i = 1; i < field; ++i) session.Send("Tab");
  session.Send("C-d");
  session.Type(value);
  ASSERT_NO_FATAL_FAILURE(SaveAndReturn(session));
}

void SetLabelPause(const TmuxSession& session, const std::string& count) {
  SetPieceOption(session, "5", kPause, count);
}

class LabelsE2e : public SchedulerTest {
 protected:
  // From the main menu (or the title screen): the labels to the printer; at each of the `pauses`
  // the sheet before it has printed when the key is struck; then back to the
  // main menu.
  void PrintLabels(const TmuxSession& session, int pauses, const std::string& kind = "5") {
    const size_t before = scheduler->PdfsSoFar().size();
    ASSERT_NO_FATAL_FAILURE(OpenReportFormatMenu(session));
    ASSERT_NO_FATAL_FAILURE(StartPrinting(session, kind, "S P E C I A L   R E P O R T   M E N U"));
    for (int sheet = 1; sheet <= pauses; ++sheet) {
      ASSERT_TRUE(session.WaitFor("Printing Paused . . ."));
      ASSERT_TRUE(session.WaitUntil(
          [&] { return scheduler->PdfsSoFar().size() == before + static_cast<size_t>(sheet); }, 30,
          "sheet " + std::to_string(sheet) + " printed during the pause"));
      session.Type("x");
    }
    ASSERT_NO_FATAL_FAILURE(BackToReportFormatMenu(session));
    session.Send("Escape");
    ASSERT_TRUE(session.WaitFor("M A I N   M E N U"));
  }

  // The labels of Name`first` on in `pdf`, eleven whole ones a page, each
  // at the top of its six lines from column 1, and the pages they take.
  static void ExpectLabels(const std::string& pdf, int first, int count, int pages) {
    EXPECT_EQ(PagesOf(pdf), pages) << pdf;
    const auto words = WordsOf(pdf, kPieceGrid);
    for (int k = 0; k < count; ++k) {
      const int n = first + k;
      const std::string name = (n < 10 ? "Name0" : "Name") + std::to_string(n);
      const Word word = Find(words, name);
      EXPECT_EQ(word.page, k / 11 + 1) << name;
      EXPECT_EQ(word.line, 6 * (k % 11) + 1) << name;
      EXPECT_EQ(word.col, 6) << name << " after \"Test \"";
    }
    const std::string options = PrivateScheduler::OptionsOf(pdf);
    for (const char* option : {"cpi=10", "lpi=6", "page-left=0", "page-top=0", "page-bottom=0"}) {
      EXPECT_NE(options.find(option), std::string::npos) << option << " in " << options;
    }
  }
};

TEST_F(LabelsE2e, ContinuousOnLetterThenSheetsOfTen) {
  Start("Letter", LabelContacts(25));
  if (IsSkipped() || HasFatalFailure()) return;
  {
    TmuxSession session(dir);
    ASSERT_NO_FATAL_FAILURE(PrintLabels(session, 0));
    ASSERT_NO_FATAL_FAILURE(SetLabelPause(session, "10"));
    ASSERT_NO_FATAL_FAILURE(PrintLabels(session, 2));
    EXPECT_EQ(session.ExitFromMainMenu(), 0);
  }
  const auto pdfs = scheduler->Pdfs();
  ASSERT_EQ(pdfs.size(), 4u) << "the continuous labels, then three sheets";
  ExpectLabels(pdfs[0], 1, 25, 3);
  ExpectLabels(pdfs[1], 1, 10, 1);
  ExpectLabels(pdfs[2], 11, 10, 1);
  ExpectLabels(pdfs[3], 21, 5, 1);
}

// On A4 the sheets of eleven labels each take a page of their own, with no
// label across a page end.
TEST_F(LabelsE2e, SheetsOfElevenOnA4) {
  Start("A4", LabelContacts(25));
  if (IsSkipped() || HasFatalFailure()) return;
  {
    TmuxSession session(dir);
    ASSERT_TRUE(session.PassTitleScreen());
    ASSERT_NO_FATAL_FAILURE(SetLabelPause(session, "11"));
    ASSERT_NO_FATAL_FAILURE(PrintLabels(session, 2));
    EXPECT_EQ(session.ExitFromMainMenu(), 0);
  }
  const auto pdfs = scheduler->Pdfs();
  ASSERT_EQ(pdfs.size(), 3u);
  ExpectLabels(pdfs[0], 1, 11, 1);
  ExpectLabels(pdfs[1], 12, 11, 1);
  ExpectLabels(pdfs[2], 23, 3, 1);
  EXPECT_EQ(InfoOf(pdfs[2], "Page size"), "595 x 842 pts (A4)");
}

// On stock of one card a page (3 by 5 inches), with the card's vertical
// adjustment of 1: nine cards are nine pages, a sheet of two cards two
// pages, each card one line down on its own page.
TEST_F(LabelsE2e, OneCardAPageTakesNoBlankCard) {
  Start("Custom.5x3in", LabelContacts(9));
  if (IsSkipped() || HasFatalFailure()) return;
  {
    TmuxSession session(dir);
    ASSERT_TRUE(session.PassTitleScreen());
    ASSERT_NO_FATAL_FAILURE(PrintLabels(session, 0, "6"));
    ASSERT_NO_FATAL_FAILURE(SetPieceOption(session, "6", kPause, "2"));
    ASSERT_NO_FATAL_FAILURE(PrintLabels(session, 4, "6"));
    EXPECT_EQ(session.ExitFromMainMenu(), 0);
  }
  const auto pdfs = scheduler->Pdfs();
  ASSERT_EQ(pdfs.size(), 6u) << "the continuous cards, then five sheets";
  EXPECT_EQ(InfoOf(pdfs[0], "Page size"), "360 x 216 pts") << "5 by 3 inches";
  const int pages[] = {9, 2, 2, 2, 2, 1};
  for (size_t i = 0; i < pdfs.size(); ++i) EXPECT_EQ(PagesOf(pdfs[i]), pages[i]) << pdfs[i];
  const auto words = WordsOf(pdfs[0], kPieceGrid);
  for (int n = 1; n <= 9; ++n) {
    const Word name = Find(words, "Name0" + std::to_string(n) + ",");
    EXPECT_EQ(name.page, n) << name.text;
    EXPECT_EQ(name.line, 2) << name.text << ": the vertical adjustment";
    EXPECT_EQ(name.col, 4) << name.text << ": the horizontal adjustment";
  }
}

// Labels of 3.5 by 1 inch, one a page, one line down: as many pages as
// labels. The test sheet of a sheet of three: three pages, each outline
// within its label.
TEST_F(LabelsE2e, OneLabelAPageAndItsTestSheet) {
  Start("Custom.3.5x1in", LabelContacts(5));
  if (IsSkipped() || HasFatalFailure()) return;
  {
    TmuxSession session(dir);
    ASSERT_TRUE(session.PassTitleScreen());
    ASSERT_NO_FATAL_FAILURE(SetPieceOption(session, "5", kVertical, "1"));
    ASSERT_NO_FATAL_FAILURE(PrintLabels(session, 0));
    ASSERT_NO_FATAL_FAILURE(OpenPrintOption(session, "5", "MAILING LABEL OPTIONS"));
    for (int i = 1; i < kPause; ++i) session.Send("Tab");
    session.Type("3");
    session.Send("F9");
    ASSERT_TRUE(session.WaitUntil([&] { return scheduler->PdfsSoFar().size() == 2; }, 30,
                                  "the test sheet printed"));
    session.Send("Escape");
    ASSERT_TRUE(session.WaitFor("Save changes to Custom Options file (Yes/No)?"));
    session.Type("n");
    ASSERT_NO_FATAL_FAILURE(ReturnToMainMenu(session));
    EXPECT_EQ(session.ExitFromMainMenu(), 0);
  }
  const auto pdfs = scheduler->Pdfs();
  ASSERT_EQ(pdfs.size(), 2u);
  EXPECT_EQ(InfoOf(pdfs[0], "Page size"), "252 x 72 pts") << "3.5 by 1 inch";
  EXPECT_EQ(PagesOf(pdfs[0]), 5) << "no blank label after the last";
  const auto labels = WordsOf(pdfs[0], kPieceGrid);
  for (int n = 1; n <= 5; ++n) {
    const Word name = Find(labels, "Name0" + std::to_string(n));
    EXPECT_EQ(name.page, n) << name.text;
    EXPECT_EQ(name.line, 2) << name.text;
  }
  EXPECT_EQ(PagesOf(pdfs[1]), 3) << "the test sheet: three positions";
  const auto outlines = WordsOf(pdfs[1], kPieceGrid);
  for (int n = 1; n <= 3; ++n) {
    const Word number = Find(outlines, std::to_string(n), n);
    EXPECT_EQ(number.page, n) << n;
    EXPECT_EQ(number.line, 3) << n << ": below the top of the outline, one line down";
    EXPECT_EQ(number.col, 9) << n << ": after \"| Label \"";
  }
}

// Labels on a sheet of eleven that an earlier run used up to label 3: the
// first label is the fourth of the sheet; the next sheet starts at the top.
TEST_F(LabelsE2e, StartAtTheFourthLabelOfASheet) {
  Start("Letter", LabelContacts(12));
  if (IsSkipped() || HasFatalFailure()) return;
  {
    TmuxSession session(dir);
    ASSERT_TRUE(session.PassTitleScreen());
    ASSERT_NO_FATAL_FAILURE(SetLabelPause(session, "11"));
    ASSERT_NO_FATAL_FAILURE(SetPieceOption(session, "5", kStartAt, "4"));
    ASSERT_NO_FATAL_FAILURE(PrintLabels(session, 1));
    EXPECT_EQ(session.ExitFromMainMenu(), 0);
  }
  EXPECT_NE(dir.Read("zeb.opt").find("labelStartAt=4\r\n"), std::string::npos);
  const auto pdfs = scheduler->Pdfs();
  ASSERT_EQ(pdfs.size(), 2u);
  EXPECT_EQ(PagesOf(pdfs[0]), 1);
  const auto first = WordsOf(pdfs[0], kPieceGrid);
  for (int k = 1; k <= 8; ++k) {
    const Word name = Find(first, "Name0" + std::to_string(k));
    EXPECT_EQ(name.line, 6 * (k + 2) + 1) << name.text << ": positions 4 to 11";
  }
  ExpectLabels(pdfs[1], 9, 4, 1);
}

class EnvelopeE2e : public SchedulerTest {};

TEST_F(EnvelopeE2e, APageOfTheEnvelopesSize) {
  ContactRecord babbage;
  babbage.Set(Field::lastName, "Babbage");
  babbage.Set(Field::firstMiddle, "Charles");
  babbage.Set(Field::homeCity, "London");
  ContactRecord ada;
  ada.Set(Field::title, "Lady");
  ada.Set(Field::lastName, "Lovelace");
  ada.Set(Field::firstMiddle, "Ada");
  ada.Set(Field::company, "Engines Ltd");
  ada.Set(Field::workStreet1, "Trinity Street");
  ada.Set(Field::workCity, "Cambridge");
  Start("A4", babbage.bytes + ada.bytes);
  if (IsSkipped() || HasFatalFailure()) return;
  {
    TmuxSession session(dir);
    ASSERT_TRUE(session.PassTitleScreen());
    ASSERT_NO_FATAL_FAILURE(OpenPrintOption(session, "7", "ENVELOPE FORMAT OPTIONS"));
    for (int i = 0; i < 3; ++i) session.Send("Tab");  // to the length
    session.Type("9");
    ASSERT_NO_FATAL_FAILURE(SaveAndReturn(session));
    ASSERT_NO_FATAL_FAILURE(OpenReportFormatMenu(session));
    session.Type("7");
    ASSERT_TRUE(session.WaitFor("Type LETTER of Record to Print"));
    session.Type("b");
    ASSERT_TRUE(session.WaitFor("Preparing to Print Envelope for Ada Lovelace"));
    session.Type("w");
    session.Send("Enter");
    ASSERT_TRUE(session.WaitFor("Ready to Print (Yes/No)?"));
    EXPECT_NE(session.Screen().find("Print Home or Work Address:  WORK"), std::string::npos);
    session.Type("y");
    ASSERT_TRUE(session.WaitFor("7  Envelopes"));
    session.Send("Escape");
    ASSERT_TRUE(session.WaitFor("M A I N   M E N U"));
    EXPECT_EQ(session.ExitFromMainMenu(), 0);
  }
  const auto pdfs = scheduler->Pdfs();
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_EQ(PagesOf(pdfs[0]), 1);
  EXPECT_EQ(InfoOf(pdfs[0], "Page size"), "648 x 288 pts") << "9 by 4 inches";
  EXPECT_NE(PrivateScheduler::OptionsOf(pdfs[0]).find("media=Custom.9x4in"), std::string::npos);
  const auto words = WordsOf(pdfs[0], kPieceGrid);
  const Word sender = Find(words, "Test");
  EXPECT_EQ(sender.line, 2) << "below the vertical adjustment of 1";
  EXPECT_EQ(sender.col, 4) << "after the horizontal adjustment of 3";
  // The address block half-way down (3 x 4 lines), at column 36 + 3 + 1.
  const struct {
    const char* word;
    int line;
  } block[] = {{"Lady", 13}, {"Engines", 14}, {"Trinity", 15}, {"Cambridge", 16}};
  for (const auto& b : block) {
    const Word w = Find(words, b.word);
    EXPECT_EQ(w.page, 1) << b.word;
    EXPECT_EQ(w.line, b.line) << b.word;
    EXPECT_EQ(w.col, 40) << b.word;
  }
}

}  // namespace
}  // namespace tellara::e2e
