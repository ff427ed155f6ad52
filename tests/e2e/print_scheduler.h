// Printing through a private CUPS scheduler of the test's own, whose queue
// turns each job into a PDF file, and reading the PDFs back with poppler:
// the words with their page, line and column, the page count and size.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <optional>
#include <regex>

#include "tmux_session.h"

namespace tellara::e2e {

inline const std::string kScript = std::string(TELLARA_E2E_DIR) + "/private_cups.sh";

// How the text filter lays a page out: the margins, the width of a
// character and the height of a line, in points.
struct Grid {
  double left, top, charWidth, lineHeight;
};
// Reports: 12 characters and 7.5 lines to the inch inside half-inch margins.
inline constexpr Grid kReportGrid{36, 36, 6, 9.6};
// Labels, cards and envelopes: 10 characters and 6 lines to the inch, no
// margins.
inline constexpr Grid kPieceGrid{0, 0, 7.2, 12};

// A word of a PDF page and where it stands: page, line and column.
struct Word {
  int page;
  int line;
  int col;
  std::string text;
};

inline std::vector<Word> WordsOf(const std::string& pdf, const Grid& grid = kReportGrid) {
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
    words.push_back({page, static_cast<int>(std::lround((y - grid.top) / grid.lineHeight)) + 1,
                     static_cast<int>(std::lround((x - grid.left) / grid.charWidth)) + 1,
                     m[3].str()});
    at = wordAt + static_cast<size_t>(m.length(0));
  }
  return words;
}

// The first word `text` at or after page `page`; page 0 when missing.
inline Word Find(const std::vector<Word>& words, const std::string& text, int page = 1) {
  for (const Word& w : words) {
    if (w.text == text && w.page >= page) return w;
  }
  return {0, 0, 0, text};
}

// What pdfinfo says of a PDF after `field:`.
inline std::string InfoOf(const std::string& pdf, const std::string& field) {
  const std::string info = Shell("pdfinfo " + Quote(pdf) + " 2>/dev/null");
  std::smatch m;
  return std::regex_search(info, m, std::regex(field + R"(:\s+([^\n]*))")) ? m[1].str() : "";
}

inline int PagesOf(const std::string& pdf) {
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
    return PdfsSoFar();
  }
  // The PDFs of the jobs completed by now, in job order.
  std::vector<std::string> PdfsSoFar() const {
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
inline bool CanRunScheduler(std::string* why) {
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

// From the REPORT FORMAT MENU: a report kind, its destination menu `menu`,
// Direct to Printer and Y.
inline void StartPrinting(const TmuxSession& session, const std::string& kind, const char* menu) {
  session.Type(kind);
  ASSERT_TRUE(session.WaitFor(menu));
  session.Type("1");
  ASSERT_TRUE(session.WaitFor("Begin printing (Yes/No)?"));
  session.Type("y");
}

// Once the job is handed over, from the destination menu back to the REPORT
// FORMAT MENU.
inline void BackToReportFormatMenu(const TmuxSession& session) {
  ASSERT_TRUE(session.WaitForGone("Begin printing"));
  ASSERT_TRUE(session.WaitFor("1  Direct to Printer"));
  session.Send("Escape");
  ASSERT_TRUE(session.WaitFor("7  Envelopes"));
}

inline void OpenReportFormatMenu(const TmuxSession& session) {
  ASSERT_TRUE(session.PassTitleScreen());
  session.Type("3");
  ASSERT_TRUE(session.WaitFor("R E P O R T   F O R M A T   M E N U"));
}

// A scheduler on `media` paper and a TELLARA directory of `contacts` (the
// bytes of zeb.dat); skipped where no scheduler can be run.
class SchedulerTest : public ::testing::Test {
 protected:
  void Start(const char* media, const std::string& contacts) {
    std::string why;
    if (!CanRunScheduler(&why)) GTEST_SKIP() << why;
    scheduler.emplace(media);
    ASSERT_EQ(scheduler->Problem(), "");
    dir.Write("zeb.cfg", OptionsFile("Test User"));
    dir.Write("zeb.dat", contacts);
  }
  std::optional<PrivateScheduler> scheduler;
  TellaraDir dir;
};

}  // namespace tellara::e2e
