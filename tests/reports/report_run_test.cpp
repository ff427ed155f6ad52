// The report run and its prompts: the progress, Esc, the no-match message,
// the text-file name prompt (overwriting, upper case, the program's own
// files, help), failures of the text file and the printer, "Begin printing"
// and the report menus.
#include "reports/report_run.h"

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>

#include "core/settings.h"
#include "data/data_file.h"
#include "data/filters.h"
#include "reports/complete_report.h"
#include "reports/labels_cards.h"
#include "reports/list_reports.h"
#include "reports/page_layout.h"
#include "reports/report_prompts.h"
#include "reports/report_test_support.h"
#include "screen/field_editor.h"
#include "screen/frame.h"
#include "screen/help_viewer.h"
#include "screen/menu_engine.h"

namespace tellara::testing {
namespace {

namespace fs = std::filesystem;

// The percentage on row 11 and the number of full blocks of the bar on row 12.
struct Progress {
  std::string percent;
  int full;
  bool operator==(const Progress&) const = default;
};
void PrintTo(const Progress& p, std::ostream* out) {
  *out << '"' << p.percent << "\" and " << p.full << " full blocks";
}
Progress ProgressOn(const platform::Console& screen) {
  const std::string bar = screen.RowText(12, 16, 50);
  const int full = static_cast<int>(
      bar.find_first_not_of('\xDB') == std::string::npos ? 50 : bar.find_first_not_of('\xDB'));
  const bool rest = bar.substr(static_cast<size_t>(full)) == Repeat('\xB1', 50 - full);
  return {screen.RowText(11, 39, 5), rest ? full : -1};
}

// Keeps the progress shown at every look without waiting (the look before
// record r sees the progress of record r - 1) and at every flush.
class ProgressWatch : public platform::HeadlessConsole, public platform::Keyboard {
 public:
  explicit ProgressWatch(platform::HeadlessKeyboard& keys) : keys_(keys) {}
  std::optional<std::string> Read(int timeoutMs) override {
    if (timeoutMs == 0) atLooks.push_back(ProgressOn(*this));
    return keys_.Read(timeoutMs);
  }
  void Flush() override { atFlushes.push_back(ProgressOn(*this)); }
  std::vector<Progress> atLooks, atFlushes;

 private:
  platform::HeadlessKeyboard& keys_;
};

// Keeps, at every write to the printer, the progress the terminal showed
// then (as the screen was last flushed).
class WriteWatch : public platform::Printer {
 public:
  WriteWatch(platform::HeadlessPrinter& printer, const ProgressWatch& screen)
      : printer_(printer), screen_(screen) {}
  void BeginJob(const platform::PageFormat& format) override { printer_.BeginJob(format); }
  void Write(const std::string& bytes) override {
    atWrites.push_back(screen_.atFlushes.empty() ? Progress{} : screen_.atFlushes.back());
    printer_.Write(bytes);
  }
  void EndJob() override { printer_.EndJob(); }
  std::vector<Progress> atWrites;

 private:
  platform::HeadlessPrinter& printer_;
  const ProgressWatch& screen_;
};

class ReportRunTest : public ReportTest {
 protected:
  // Accepts the offered file name and strikes a key at the closing message.
  void AcceptNameAndEnd() {
    Type("\r\r");
    Type("x");
  }
  void NothingMatches() {
    filterCity = "Nowhere";
    filterSummary = BuildFilterSummary();
  }
};

TEST_F(ReportRunTest, ProgressOfThreeRecords) {
  StartWith({Ada(), Ada(), Ada()});
  ProgressWatch watch(hp.keyboard);
  platform::current.console = &watch;
  platform::current.keyboard = &watch;
  AcceptNameAndEnd();
  WriteCompleteRecordsToFile();
  ASSERT_EQ(watch.atLooks.size(), 3u);
  EXPECT_EQ(watch.atLooks[1], (Progress{" 33 %", 17}));
  EXPECT_EQ(watch.atLooks[2], (Progress{" 67 %", 33}));
  // The last record's progress reaches the terminal before the message.
  bool full = false;
  for (const Progress& p : watch.atFlushes) full = full || p == Progress{"100 %", 50};
  EXPECT_TRUE(full);
}

// A spooler that reads slowly holds the program at its first write: the
// progress up to the record written is on the terminal by then.
TEST_F(ReportRunTest, TheProgressIsShownBeforeThePrinterIsWritten) {
  ContactRecord rome = Contact("Rossi", "Anna");
  rome.Set(Field::homeCity, "Rome");
  const struct {
    const char* what;
    std::vector<ContactRecord> records;
    void (*print)();
    Progress shown;
  } cases[] = {
      {"complete records: page 1 ends after record 4 of 5",
       {Ada(), Ada(), Ada(), Ada(), Ada()},
       PrintCompleteRecords,
       {" 80 %", 40}},
      {"labels: the first sheet ends at the pause after record 2 of 3",
       {rome, rome, rome},
       PrintLabelsOrCards,
       {" 67 %", 33}},
  };
  for (const auto& c : cases) {
    FreshCase();
    StartWith(c.records);
    reportKind = ReportKind::Labels;
    labelWork = " ";
    labelPauseAfter = "2";
    ProgressWatch screen(hp.keyboard);
    WriteWatch printer(hp.printer, screen);
    platform::current.console = &screen;
    platform::current.keyboard = &screen;
    platform::current.printer = &printer;
    Type("y");  // Begin printing
    Type("x");  // the pause of the labels
    c.print();
    ASSERT_FALSE(printer.atWrites.empty()) << c.what;
    EXPECT_EQ(printer.atWrites.front(), c.shown) << c.what;
  }
}

// A page is begun only for an entry printed on it: records that follow a
// full page without printing anything (they do not match, or have nothing
// the list shows) leave no page holding a header alone.
TEST_F(ReportRunTest, NoPageHoldsAHeaderAlone) {
  ContactRecord paris = Ada();
  paris.Set(Field::homeCity, "Paris");
  paris.Set(Field::workCity, "Paris");
  const ContactRecord phones = AdaWithWorkPhones();
  const ContactRecord addresses = AdaWithWorkStreet();
  const ContactRecord nothing = Contact("Nobody", "No");
  const auto then = [](int n, const ContactRecord& full, std::vector<ContactRecord> rest) {
    std::vector<ContactRecord> records(static_cast<size_t>(n), full);
    records.insert(records.end(), rest.begin(), rest.end());
    return records;
  };
  const struct {
    const char* what;
    ReportKind kind;
    std::vector<ContactRecord> records;
    const char* city;  // the city filter
  } cases[] = {
      {"complete records: four that match, then two that do not", ReportKind::Complete,
       then(4, Ada(), {paris, paris}), "London"},
      {"phone list: a full page, then records that do not match", ReportKind::Phone,
       then(18, phones, {paris, paris}), "London"},
      {"phone list: a full page, then records without a phone", ReportKind::Phone,
       then(18, phones, {nothing, nothing}), ""},
      {"address list: a full page, then records without an address", ReportKind::Address,
       then(13, addresses, {nothing}), ""},
  };
  for (const auto& c : cases) {
    FreshCase();
    StartWith(c.records);
    filterCity = c.city;
    filterSummary = BuildFilterSummary();
    reportKind = c.kind;
    Type("y");
    if (c.kind == ReportKind::Complete) {
      PrintCompleteRecords();
    } else {
      PrintListReport();
    }
    const std::string printed = Printed();
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'), 1) << c.what;
    EXPECT_EQ(printed.find("Page   2"), std::string::npos) << c.what;
    EXPECT_EQ(printed.back(), '\f') << c.what << ": the page is closed";
    EXPECT_TRUE(Played({2000, 1})) << c.what << ": the done sound";
  }
}

TEST_F(ReportRunTest, ProgressRoundsHalvesToEven) {
  boxTop = 8;
  UpdateReportProgress(1, 4);  // 12.5 and 37.5 blocks
  EXPECT_EQ(ProgressOn(hp.console), (Progress{" 25 %", 12}));
  UpdateReportProgress(3, 4);
  EXPECT_EQ(ProgressOn(hp.console), (Progress{" 75 %", 38}));
}

// Esc is looked for before each record: the run stops there with its
// message; a text file keeps what was written, a print job is sent as far as
// it got, without closing its page.
TEST_F(ReportRunTest, EscStopsTheRunBeforeTheNextRecord) {
  StartWith({Ada(), Ada()});
  hp.keyboard.PressAtLook(1, keys::Ordinary(keys::kEsc));
  AcceptNameAndEnd();
  WriteCompleteRecordsToFile();
  EXPECT_EQ(LinesOf(dir.Read("COMPLETE.TXT")),
            (std::vector<std::string>{Repeat(' ', 26) + "Complete TELLARA List",
                                      Repeat(' ', 28) + "December 21, 2026", "", kTextRule}))
      << "the heading stays";
  EXPECT_NE(Find(11, " ***  Process Aborted by User  *** "), 0) << ScreenDump();
  EXPECT_TRUE(Played({100, 1})) << "the problem sound";
  EXPECT_TRUE(abortFlag);

  FreshCase();
  StartWith({Ada(), Ada()});
  hp.keyboard.PressAtLook(2, keys::Ordinary(keys::kEsc));
  Type("y");  // Begin printing
  Type("x");  // the message
  PrintCompleteRecords();
  EXPECT_NE(Find(11, " ***  Printing Aborted by User  *** "), 0) << ScreenDump();
  ASSERT_EQ(hp.printer.jobs.size(), 1u);
  EXPECT_TRUE(hp.printer.jobs[0].ended) << "what was sent prints";
  EXPECT_EQ(LinesOf(Printed()).size(), 7u + 13u) << "the header and the first block";
  EXPECT_EQ(Printed().find('\f'), std::string::npos) << "the page is not closed";
  EXPECT_FALSE(dataFile.IsOpen());
}

TEST_F(ReportRunTest, NoMatchLeavesTheCreatedFile) {
  const struct {
    ReportKind kind;
    bool closingRule;
  } cases[] = {{ReportKind::Complete, false}, {ReportKind::Address, true}};
  for (const auto& c : cases) {
    FreshCase();
    StartWith({Ada()});
    NothingMatches();
    reportKind = c.kind;
    AcceptNameAndEnd();
    if (c.closingRule) {
      WriteListReportToFile();
    } else {
      WriteCompleteRecordsToFile();
    }
    const auto lines = LinesOf(dir.Read(std::string(ReportKindName(c.kind)) + ".TXT"));
    EXPECT_EQ(lines.size(), c.closingRule ? 5u : 4u) << ReportKindName(c.kind);
    EXPECT_EQ(lines.back(), kTextRule) << ReportKindName(c.kind);
    EXPECT_NE(Find(11, " No Records Match the Selected Filters "), 0) << ScreenDump();
    EXPECT_TRUE(Played({150, 3})) << "the nothing sound";
  }
}

// A printed report that writes no entry prints nothing, not even its first
// page header: a file whose recordCount is 0 while it is not empty, a filter
// that nothing matches, Esc before the first record.
TEST_F(ReportRunTest, NoEntryPrintsNoSheet) {
  const struct {
    const char* what;
    const char* message;
  } cases[] = {
      {"no record to visit", " No Records Match the Selected Filters "},
      {"no match", " No Records Match the Selected Filters "},
      {"Esc at once", " ***  Printing Aborted by User  *** "},
  };
  for (const auto& c : cases) {
    FreshCase();
    StartWith({Ada()});
    const std::string what = c.what;
    if (what == "no record to visit") recordCount = 0;
    if (what == "no match") NothingMatches();
    if (what == "Esc at once") hp.keyboard.PressAtLook(1, keys::Ordinary(keys::kEsc));
    Type("y");
    Type("x");
    PrintCompleteRecords();
    EXPECT_NE(Find(11, c.message), 0) << c.what << "\n" << ScreenDump();
    EXPECT_TRUE(hp.printer.jobs.empty()) << c.what;
  }
}

TEST_F(ReportRunTest, OverwriteAsksAndNoKeepsTheName) {
  StartWith({Ada()});
  dir.Write("MINE.TXT", "old");
  reportKind = ReportKind::Complete;
  Type("mine");
  Type("\r\r");  // accepted: the file exists
  Type("n");     // do not overwrite
  Key(keys::kEsc);
  EXPECT_FALSE(AskTextFileName());
  EXPECT_TRUE(Played({500, 2})) << "the question was asked";
  EXPECT_EQ(Text(14, 39, 8), "mine    ") << ScreenDump();
  EXPECT_EQ(Text(14, 48, 3), "TXT");
  EXPECT_EQ(dir.Read("MINE.TXT"), "old");
  EXPECT_TRUE(abortFlag);

  Type("mine");
  Type("\r\r");
  Type("y");
  Type("x");
  WriteCompleteRecordsToFile();
  EXPECT_EQ(LinesOf(dir.Read("MINE.TXT")).size(), 4u + 14u) << "replaced by the report";
  EXPECT_EQ(NewFilesLeft(dir), std::set<std::string>{});
}

TEST_F(ReportRunTest, NameTypedInLowerCaseIsWrittenInCapitals) {
  StartWith({Ada()});
  reportKind = ReportKind::Address;
  Type("address\r");
  Type("txt");  // fills the extension; the cursor goes back to the name
  Ext(keys::kF10);
  Type("x");
  WriteListReportToFile();
  EXPECT_TRUE(dir.Exists("ADDRESS.TXT"));
  EXPECT_FALSE(dir.Exists("address.txt"));
  EXPECT_NE(Find(11, " Text File Created as ADDRESS.TXT "), 0) << ScreenDump();
}

// A report may not replace a file of the program's own: the name is refused
// with a message and a beep, and the typed values stay in the fields.
TEST_F(ReportRunTest, ProgramFilesAreRefused) {
  const struct {
    const char* name;
    const char* extension;
    const char* file;
  } cases[] = {{"zeb", "dat", "ZEB.DAT"}, {"ZEB", "bak", "ZEB.BAK"}, {"Zeb", "CFG", "ZEB.CFG"},
               {"zeb", "err", "ZEB.ERR"}, {"ZEB", "HLP", "ZEB.HLP"}, {"zeb", "Idx", "ZEB.IDX"},
               {"zeb", "opt", "ZEB.OPT"}};
  for (const auto& c : cases) {
    FreshCase();
    StartWith({Ada()});
    const std::string errorFile = dir.Read("zeb.err");
    reportKind = ReportKind::Complete;
    Type(c.name);
    Key(keys::kTab);
    Type(c.extension);
    Ext(keys::kF10);
    Key(keys::kEsc);
    EXPECT_FALSE(AskTextFileName()) << c.file;
    EXPECT_NE(Find(19, std::string(" ***  ") + c.file +
                           " Belongs to TELLARA - Choose Another Name  *** "),
              0)
        << ScreenDump();
    EXPECT_TRUE(Played({100, 4})) << "the beep";
    EXPECT_EQ(Text(14, 39, 3), c.name);
    EXPECT_EQ(Text(14, 48, 3), c.extension);
    EXPECT_EQ(dir.Read("zeb.err"), errorFile);
    EXPECT_EQ(Slots(), 1);
  }
}

// A name that is one of the program's own files on the disk, whatever it
// is called, is refused as the names themselves are, before the question
// to overwrite it: a link to one, a link to a link to one, another name of
// one (answering Yes would have put the report in place of the contacts,
// the options or the backup).
TEST_F(ReportRunTest, ANameThatLeadsToAProgramFileIsRefused) {
  const struct {
    const char* what;
    std::function<void()> make;
    const char* own;
  } cases[] = {
      {"a link to zeb.dat", [&] { fs::create_symlink("zeb.dat", dir.File("MINE.TXT")); },
       "ZEB.DAT"},
      {"a link to a link to zeb.cfg",
       [&] {
         fs::create_symlink(dir.File("zeb.cfg"), dir.File("options"));
         fs::create_symlink("options", dir.File("MINE.TXT"));
       },
       "ZEB.CFG"},
      {"another name of zeb.bak",
       [&] { fs::create_hard_link(dir.File("zeb.bak"), dir.File("MINE.TXT")); }, "ZEB.BAK"},
  };
  for (const auto& c : cases) {
    FreshCase();
    fs::remove(dir.File("MINE.TXT"));
    fs::remove(dir.File("options"));
    StartWith({Ada()});
    dir.Write("zeb.cfg", "the options");
    c.make();
    const std::string data = dir.Read("zeb.dat");
    const std::string backup = dir.Read("zeb.bak");
    const std::string options = dir.Read("zeb.cfg");
    reportKind = ReportKind::Address;
    Type("mine");
    Ext(keys::kF10);
    Key(keys::kEsc);
    EXPECT_FALSE(AskTextFileName()) << c.what;
    EXPECT_NE(Find(19, std::string(" ***  MINE.TXT Is a Link to ") + c.own +
                           " - Choose Another Name  *** "),
              0)
        << c.what << "\n"
        << ScreenDump();
    EXPECT_TRUE(Played({100, 4})) << c.what << ": the beep";
    EXPECT_FALSE(Played({500, 2})) << c.what << ": no question to overwrite it";
    EXPECT_EQ(dir.Read("zeb.dat"), data) << c.what;
    EXPECT_EQ(dir.Read("zeb.bak"), backup) << c.what;
    EXPECT_EQ(dir.Read("zeb.cfg"), options) << c.what;
  }
}

// A link put under the report's name once the prompt has let the name go
// by is refused where the report file is begun: the data file stays, and
// nothing is left beside it.
TEST_F(ReportRunTest, ALinkPutUnderTheNameAfterThePromptIsRefusedToo) {
  StartWith({Ada()});
  const std::string data = dir.Read("zeb.dat");
  fs::create_symlink("zeb.dat", dir.File("ADDRESS.TXT"));
  const Failure failure = FailureOf([] { TextFileSink sink("ADDRESS.TXT"); });
  EXPECT_EQ(failure.number, Failure::kFileExists);
  EXPECT_EQ(failure.detail.rfind("ADDRESS.TXT is zeb.dat, a file of TELLARA's own", 0), 0u)
      << failure.detail;
  EXPECT_EQ(dir.Read("zeb.dat"), data);
  EXPECT_EQ(NewFilesLeft(dir), std::set<std::string>{});
}

// The name prompt offers the chosen report's word as the file name.
TEST_F(ReportRunTest, NamePromptOffersTheReportsWord) {
  const struct {
    ReportKind kind;
    const char* name;
  } cases[] = {{ReportKind::Complete, "COMPLETE"}, {ReportKind::Address, "ADDRESS "},
               {ReportKind::Phone, "PHONE   "},    {ReportKind::Dates, "DATES   "},
               {ReportKind::Labels, "LABELS  "},   {ReportKind::Rolodex, "ROLODEX "}};
  for (const auto& c : cases) {
    reportKind = c.kind;
    Key(keys::kEsc);
    EXPECT_FALSE(AskTextFileName()) << c.name;
    EXPECT_EQ(Text(14, 39, 8), c.name);
  }
}

TEST_F(ReportRunTest, EmptyNameIsRefused) {
  StartWith({Ada()});
  reportKind = ReportKind::Complete;
  Key(keys::kCtrlD);  // clears the name
  Ext(keys::kF10);
  Key(keys::kEsc);
  EXPECT_FALSE(AskTextFileName());
  EXPECT_NE(Find(19, " ***  The Text File Needs a Name  *** "), 0) << ScreenDump();
}

TEST_F(ReportRunTest, HelpInTheNamePromptKeepsTheFields) {
  StartWith({Ada()});
  reportKind = ReportKind::Phone;
  Type("mine");
  Key(keys::kTab);
  Type("lst");
  Ext(keys::kF2);
  Key(keys::kEsc);  // leaves the help page
  Ext(keys::kF10);
  Type("x");
  WriteListReportToFile();
  EXPECT_EQ(helpTopic, "EDITING KEYS");
  EXPECT_TRUE(dir.Exists("MINE.LST"));
}

// Row 11 names the TELLARA directory; a long one loses its middle so that
// the line ends by column 79, in both its copies.
TEST_F(ReportRunTest, LongDirectoryIsShortened) {
  const std::string deep = dir.path() + "/" + Repeat('d', 40) + "/" + Repeat('e', 40);
  fs::create_directories(deep);
  platform::current.directory = deep;
  Key(keys::kEsc);
  EXPECT_FALSE(AskTextFileName());
  EXPECT_EQ(Text(11, 6, 13), "directory of ");
  EXPECT_EQ(At(11, 79).ch, '.');
  EXPECT_EQ(At(11, 80).ch, ' ');
  EXPECT_NE(Row(11).find("..."), std::string::npos);
  EXPECT_EQ(Text(11, 59, 20), Repeat('e', 20)) << "the end of the path stays";
  EXPECT_EQ(At(11, 19).fg, colTextHighlight_fg);
  EXPECT_EQ(At(11, 78).fg, colTextHighlight_fg);
}

// A text file that cannot be written is a failure with its own number for
// the error handler; no partial file is left, an old file of that name is
// kept, and the data file is closed.
TEST_F(ReportRunTest, TextFileFailures) {
  const struct {
    const char* what;
    int number;
  } cases[] = {{"a directory in the way", Failure::kPathFileAccess},
               {"the disk full", Failure::kDiskFull}};
  for (const auto& c : cases) {
    FreshCase();
    fs::remove_all(dir.File("COMPLETE.TXT"));
    StartWith(std::vector<ContactRecord>(20, Ada()));
    const bool directory = c.number == Failure::kPathFileAccess;
    if (directory) {
      fs::create_directory(dir.File("COMPLETE.TXT"));
    } else {
      dir.Write("COMPLETE.TXT", "old");
    }
    Type("\r\r");
    Type("y");  // overwrite
    // The disk is full once a file would grow past 4 KiB.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    auto oldSignal = signal(SIGXFSZ, SIG_IGN);
    if (!directory) {
      rlimit small = old;
      small.rlim_cur = 4096;
      setrlimit(RLIMIT_FSIZE, &small);
    }
    int number = 0;
    try {
      WriteCompleteRecordsToFile();
    } catch (const Failure& failure) {
      number = failure.number;
    }
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(number, c.number) << c.what;
    EXPECT_EQ(NewFilesLeft(dir), std::set<std::string>{}) << c.what;
    if (!directory) {
      EXPECT_EQ(dir.Read("COMPLETE.TXT"), "old") << c.what;
    }
    EXPECT_FALSE(dataFile.IsOpen()) << c.what;
  }
}

TEST_F(ReportRunTest, BeginPrintingTakesOneKey) {
  const struct {
    std::vector<std::string> keys;
    bool prints;
  } cases[] = {{{"n"}, false},
               {{"N"}, false},
               {{"\x1b"}, false},
               {{"y"}, true},
               {{"\r"}, true},
               {{keys::Extended(keys::kF2)}, true},  // only F1 is help on a one-key question
               {{keys::Extended(keys::kF1), "\x1b", "n"}, false},
               {{keys::Extended(keys::kF1), "\x1b", "\r"}, true}};
  for (const auto& c : cases) {
    FreshCase();
    for (const auto& k : c.keys) hp.keyboard.Push(k);
    EXPECT_EQ(AskToBeginPrinting(), c.prints) << c.keys.back();
    EXPECT_EQ(hp.keyboard.Pending(), 0u) << "one key answers";
    EXPECT_EQ(Text(12, 28, 25), " Begin printing (Yes/No)?");
    EXPECT_EQ(At(12, 45).fg, colPromptBoxHigh_fg);
    EXPECT_EQ(At(12, 53).fg, At(12, 53).bg) << "the answer field is not seen";
    EXPECT_EQ(Text(25, 73, 8), "ESC=Quit");
    EXPECT_EQ(colHelp_fg, 14) << "the colours are back";
    EXPECT_EQ(colDataField_bg, 1);
  }
  // Help on F1 is the page on printing.
  Ext(keys::kF1);
  try {
    AskToBeginPrinting();
  } catch (const platform::KeyScriptExhausted&) {
  }
  EXPECT_EQ(helpTopic, "PRINTING REPORTS");
  EXPECT_NE(Find(1, "PRINTING REPORTS"), 0) << ScreenDump();
}

}  // namespace
}  // namespace tellara::testing
