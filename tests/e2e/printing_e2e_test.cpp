// The real binary prints through the real print spooler: a private CUPS
// scheduler of the test's own, whose queue turns each job into a PDF file,
// read back with pdftotext. Each page of a report comes out as one sheet of
// A4 or Letter, with its header, columns and page ends where they belong; a
// stopped scheduler is explained in the error box and the program goes on.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <optional>
#include <regex>

#include "data/record.h"
#include "tmux_session.h"

namespace tellara::e2e {
namespace {

const std::string kScript = std::string(TELLARA_E2E_DIR) + "/private_cups.sh";

// A word of a PDF page and where it stands: page, line and column of the
// report page (12 characters and 7.5 lines to the inch inside half-inch
// margins).
struct Word {
  int page;
  int line;
  int col;
  std::string text;
};

std::vector<Word> WordsOf(const std::string& pdf) {
  const std::string xml = Shell("pdftotext -bbox " + Quote(pdf) + " - 2>/dev/null");
  std::vector<Word> words;
  int page = 0;
  const std::regex word(R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)"[^>]*>([^<]*)</word>)re");
  size_t at = 0;
  for (;;) {
    const size_t nextPage = xml.find("<page ", at);
    std::smatch m;
    std::string rest = xml.substr(at);
    if (!std::regex_search(rest, m, word)) break;
    const size_t wordAt = at + static_cast<size_t>(m.position(0));
    if (nextPage != std::string::npos && nextPage < wordAt) {
      ++page;
      at = nextPage + 1;
      continue;
    }
    const double x = std::stod(m[1].str());
    const double y = std::stod(m[2].str());
    words.push_back({page, static_cast<int>(std::lround((y - 36) / 9.6)) + 1,
                     static_cast<int>(std::lround((x - 36) / 6)) + 1, m[3].str()});
    at = wordAt + static_cast<size_t>(m.length(0));
  }
  return words;
}

// The first word `text` at or after page `page`; page 0 when missing.
Word Find(const std::vector<Word>& words, const std::string& text, int page = 1) {
  for (const Word& w : words) {
    if (w.text == text && w.page >= page) return w;
  }
  return {0, 0, 0, text};
}

// What pdfinfo says of a PDF after `field:`.
std::string InfoOf(const std::string& pdf, const std::string& field) {
  const std::string info = Shell("pdfinfo " + Quote(pdf) + " 2>/dev/null");
  std::smatch m;
  return std::regex_search(info, m, std::regex(field + R"(:\s+([^\n]*))")) ? m[1].str() : "";
}

int PagesOf(const std::string& pdf) {
  const std::string pages = InfoOf(pdf, "Pages");
  return pages.empty() ? -1 : std::stoi(pages);
}

// A scheduler in a directory of its own under /tmp (the print filters run
// as the user lp, who must reach it), stopped and removed with the test.
// The program and lp find it through CUPS_SERVER; no printer choice of the
// caller's leaks in.
class PrivateScheduler {
 public:
  explicit PrivateScheduler(const std::string& media) {
    char root[] = "/tmp/tellara-cups-XXXXXX";
    if (mkdtemp(root) == nullptr) return;
    root_ = root;
    chmod(root, 0755);
    dir_ = root_ + "/cups";
    const std::string out = Shell("PRIVATE_CUPS_MEDIA=" + media + " " + Quote(kScript) + " start " +
                                  Quote(dir_) + " 2>&1");
    std::smatch m;
    if (!std::regex_search(out, m, std::regex("CUPS_SERVER=(\\S+)"))) {
      problem_ = out;
      return;
    }
    setenv("CUPS_SERVER", m[1].str().c_str(), 1);
    unsetenv("LPDEST");
    unsetenv("PRINTER");
    const std::string home = root_ + "/home";
    mkdir(home.c_str(), 0755);
    setenv("HOME", home.c_str(), 1);
  }
  ~PrivateScheduler() {
    Stop();
    if (!root_.empty()) Shell("rm -rf " + Quote(root_));
  }
  // Empty when the scheduler runs, else what went wrong.
  const std::string& Problem() const { return problem_; }
  void Stop() {
    if (!dir_.empty()) Shell(Quote(kScript) + " stop " + Quote(dir_) + " >/dev/null 2>&1");
  }
  // Waits until every job is completed with its PDF; the PDFs in job order.
  std::vector<std::string> Pdfs(int seconds = 60) {
    const std::string waited = Shell(Quote(kScript) + " wait " + Quote(dir_) + " " +
                                     std::to_string(seconds) + " 2>&1; echo status=$?");
    EXPECT_NE(waited.find("status=0"), std::string::npos) << waited;
    std::vector<std::string> pdfs;
    std::istringstream list(Shell(Quote(kScript) + " pdfs " + Quote(dir_)));
    for (std::string line; std::getline(list, line);) pdfs.push_back(line);
    return pdfs;
  }
  // The options the spooler handed on with a job.
  static std::string OptionsOf(const std::string& pdf) {
    std::ifstream in(pdf.substr(0, pdf.size() - 4) + ".options");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

 private:
  std::string root_, dir_, problem_;
};

// The spooler's tools and the right to start a scheduler of one's own.
bool CanRunScheduler(std::string* why) {
  if (geteuid() != 0) {
    *why = "a private print scheduler needs root";
    return false;
  }
  if (Shell("command -v cupsd lp pdftotext pdfinfo >/dev/null && echo yes").find("yes") ==
      std::string::npos) {
    *why = "the printing packages of scripts/deps.sh are not installed";
    return false;
  }
  return true;
}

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

// From the REPORT FORMAT MENU: a report kind, its destination menu `menu`,
// Direct to Printer and Y.
void StartPrinting(const TmuxSession& session, const std::string& kind, const char* menu) {
  session.Type(kind);
  ASSERT_TRUE(session.WaitFor(menu));
  session.Type("1");
  ASSERT_TRUE(session.WaitFor("Begin printing (Yes/No)?"));
  session.Type("y");
}

// Once the job is handed over, from the destination menu back to the REPORT
// FORMAT MENU.
void BackToReportFormatMenu(const TmuxSession& session) {
  ASSERT_TRUE(session.WaitForGone("Begin printing"));
  ASSERT_TRUE(session.WaitFor("1  Direct to Printer"));
  session.Send("Escape");
  ASSERT_TRUE(session.WaitFor("7  Envelopes"));
}

void OpenReportFormatMenu(const TmuxSession& session) {
  ASSERT_TRUE(session.PassTitleScreen());
  session.Type("3");
  ASSERT_TRUE(session.WaitFor("R E P O R T   F O R M A T   M E N U"));
}

// The paper of the queue and the page size pdfinfo gives for it.
struct Paper {
  const char* media;
  const char* size;
};

void PrintTo(const Paper& paper, std::ostream* out) {
  *out << paper.media;
}

// A scheduler on `media` paper and a TELLARA directory of the five contacts;
// skipped where no scheduler can be run.
class PrintingTest : public ::testing::Test {
 protected:
  void Start(const char* media) {
    std::string why;
    if (!CanRunScheduler(&why)) GTEST_SKIP() << why;
    scheduler.emplace(media);
    ASSERT_EQ(scheduler->Problem(), "");
    dir.Write("zeb.cfg", OptionsFile("Test User"));
    dir.Write("zeb.dat", FiveContacts());
  }
  std::optional<PrivateScheduler> scheduler;
  TellaraDir dir;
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
