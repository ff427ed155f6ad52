// The run-time error handler: the explanation looked up in zeb.err, the red
// error box, the Esc wait, and its place in the main menu loop.
#include "app/error_handler.h"

#include <filesystem>

#include "app/main_menu.h"
#include "core/options_file.h"
#include "core/settings.h"
#include "data/data_file.h"
#include "platform/keys.h"
#include "screen/frame.h"
#include "screen/help_test_support.h"
#include "screen/menu_engine.h"
#include "screen/screen_io.h"
#include "test_support.h"

namespace tellara::testing {
namespace {

namespace fs = std::filesystem;

// A small error-message file: two entries and the catch-all end marker.
const char* const kErrorFile =
    "61,\"The disk is full.\",\"Make room on the disk, then repeat the last task.\"\r\n"
    "75,\"Forty characters for the first line ....\",\"Thirty for the second line ..\"\r\n"
    "-1,\"Unexpected error: number \",\"Please report it.\"\r\n";

class ErrorHandlerTest : public ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    dir.Write("zeb.err", kErrorFile);
  }
  // Reports `failure` and returns the lines shown on rows 10 and 11, trimmed.
  // The screen is cleared first, as the main menu is drawn between failures.
  std::pair<std::string, std::string> Report(const Failure& failure) {
    hp.console.Clear(7, 0);
    Key(keys::kEsc);
    HandleFailure(failure);
    return {Trimmed(Row(10)), Trimmed(Row(11))};
  }
  // The text between the frame of the error box on `row`.
  std::string Trimmed(const std::string& row) const {
    std::string inner = row.substr(1, 78);
    const char frame = '\xBA';
    if (inner.find(frame) != std::string::npos) {
      inner = inner.substr(inner.find(frame) + 1);
      inner = inner.substr(0, inner.rfind(frame));
    }
    const auto first = inner.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return inner.substr(first, inner.find_last_not_of(' ') - first + 1);
  }
};

TEST_F(ErrorHandlerTest, BoxLayoutAndColours) {
  Key(keys::kEsc);
  HandleFailure(Failure{61, 2150, "disk full"});
  const std::string first = "The disk is full.";
  const std::string second = "Make room on the disk, then repeat the last task.";
  // The box is as wide as the longer line + 2, 51: it spans columns 13 to 67.
  const int left = 13;
  EXPECT_EQ(Text(7, left, 55), " \xC9" + std::string(51, '\xCD') + "\xBB ");
  EXPECT_EQ(Text(13, left, 55), " \xC8" + std::string(51, '\xCD') + "\xBC ");
  for (int row = 8; row <= 12; ++row) {
    EXPECT_EQ(At(row, left + 1).ch, 0xBA) << row;
    EXPECT_EQ(At(row, left + 53).ch, 0xBA) << row;
  }
  EXPECT_EQ(At(7, left + 1).fg, colErrBox_fg);
  EXPECT_EQ(At(7, left + 1).bg, colErrBox_bg);
  EXPECT_EQ(Row(14).substr(10, 60), std::string(60, ' ')) << "nothing below the box";

  EXPECT_EQ(Text(8, CentreColumn(21), 21), " !!!  E R R O R  !!! ");
  EXPECT_EQ(At(8, CentreColumn(21) + 1).fg, colErrBoxHigh_fg);
  EXPECT_TRUE(At(8, CentreColumn(21) + 1).blink);
  EXPECT_EQ(Text(10, CentreColumn(static_cast<int>(first.size())), static_cast<int>(first.size())),
            first);
  EXPECT_EQ(
      Text(11, CentreColumn(static_cast<int>(second.size())), static_cast<int>(second.size())),
      second);
  EXPECT_EQ(Text(12, 26, 29), "(Report Error  61  at  2150 )");
  EXPECT_EQ(At(10, CentreColumn(17)).fg, colErrBoxText_fg);
  EXPECT_EQ(At(12, 26).fg, colErrBoxText_fg);
  EXPECT_FALSE(At(12, 26).blink);

  EXPECT_EQ(Text(19, 31, 20), " Press ESC to Abort ");
  EXPECT_EQ(At(19, 38).fg, colPromptBoxHigh_fg);
  EXPECT_EQ(At(18, 29).ch, 0xC9);
  EXPECT_EQ(Tones(), (std::vector<std::pair<int, int>>{{100, 4}, {75, 4}, {50, 4}}));
}

TEST_F(ErrorHandlerTest, ExplanationsFromTheFile) {
  // One run meets them in this order: the catch-all does not stick to the
  // entries met after it, nor does its completed line to the next catch-all.
  const struct {
    Failure failure;
    const char* first;
    const char* second;
    const char* reportLine;
  } cases[] = {
      {{99, 12, ""},
       "Unexpected error: number 99 at 12",
       "Please report it.",
       "(Report Error  99  at  12 )"},
      {{61, 0, ""},
       "The disk is full.",
       "Make room on the disk, then repeat the last task.",
       "(Report Error  61  at  0 )"},
      {{7, 3040, ""},
       "Unexpected error: number 7 at 3040",
       "Please report it.",
       "(Report Error  7  at  3040 )"},
      {{75, 5, ""},
       "Forty characters for the first line ....",
       "Thirty for the second line ..",
       "(Report Error  75  at  5 )"},
      {{75, 5, ""},
       "Forty characters for the first line ....",
       "Thirty for the second line ..",
       "(Report Error  75  at  5 )"},
  };
  for (const auto& c : cases) {
    const auto shown = Report(c.failure);
    EXPECT_EQ(shown.first, c.first) << c.failure.number;
    EXPECT_EQ(shown.second, c.second) << c.failure.number;
    EXPECT_EQ(Text(12, 26, static_cast<int>(std::string(c.reportLine).size())), c.reportLine);
    if (c.failure.number == 75) {
      // A 40-character line and a 30-character line: 42 columns inside the
      // frame, which stands in columns 19 and 62.
      EXPECT_EQ(Text(7, 18, 46), " \xC9" + std::string(42, '\xCD') + "\xBB ");
    }
  }
}

TEST_F(ErrorHandlerTest, EqualLinesAndTheWidestBox) {
  dir.Write("zeb.err", "53,\"" + std::string(20, 'a') + "\",\"" + std::string(20, 'b') +
                           "\"\r\n"
                           "57,\"" +
                           std::string(90, 'c') + "\",\"short\"\r\n-1,\"x \",\"y\"\r\n");
  // Equal lines: 22 columns inside, frame in columns 29 and 52.
  Report(Failure{53, 0, ""});
  EXPECT_EQ(Text(7, 28, 26), " \xC9" + std::string(22, '\xCD') + "\xBB ");
  // A line wider than the screen: the box still fits on it, whole, and the
  // line is cut to the inside of the box.
  Report(Failure{57, 0, ""});
  EXPECT_EQ(At(7, 2).ch, 0xC9);
  EXPECT_EQ(At(7, 79).ch, 0xBB);
  EXPECT_EQ(At(13, 79).ch, 0xBC);
  EXPECT_EQ(At(10, 2).ch, 0xBA);
  EXPECT_EQ(At(10, 79).ch, 0xBA);
  EXPECT_EQ(Text(10, 3, 76), " " + std::string(74, 'c') + " ");
}

TEST_F(ErrorHandlerTest, OnlyEscEndsTheWait) {
  Type("a ");
  Key(keys::kEnter);
  Ext(keys::kF1);
  Key(keys::kCtrlC);
  Key(keys::kEsc);
  Type("z");
  HandleFailure(Failure{61, 1, ""});
  EXPECT_EQ(hp.keyboard.Pending(), 1u) << "every key up to Esc was read, none after it";
  EXPECT_EQ(Tones().size(), 3u) << "ignored keys make no sound";
  EXPECT_EQ(Trimmed(Row(10)), "The disk is full.") << "the box stays as it was";
}

TEST_F(ErrorHandlerTest, SilentWithSoundOff) {
  soundSetting = "OFF";
  Report(Failure{61, 1, ""});
  EXPECT_TRUE(Tones().empty());
}

TEST_F(ErrorHandlerTest, ClosesTheDataFileAndThePrintJob) {
  dataFile.Open(kDataFileName, 572, true);
  Report(Failure{25, 0, ""});
  EXPECT_FALSE(dataFile.IsOpen());
  EXPECT_EQ(hp.printer.jobsEnded, 1);
}

TEST_F(ErrorHandlerTest, ShippedFileExplainsTheFailures) {
  fs::remove(dir.File("zeb.err"));
  CopySupportFiles(dir);
  const auto own = Report(Failure{61, 2150, ""});
  EXPECT_EQ(own.first, "The disk is full.");
  const auto other = Report(Failure{99, 2150, ""});
  EXPECT_EQ(other.first.substr(other.first.size() - 10), "99 at 2150");
}

// A damaged zeb.err still lets the failure be reported: the box shows its
// number and location with a text of the program's own, and Esc leads on as
// after any other report. A missing one is a failure of its own.
TEST_F(ErrorHandlerTest, DamagedErrorFileGivesTheBuiltInExplanation) {
  const struct {
    const char* name;
    std::string contents;
  } cases[] = {
      {"no end marker", "61,\"a\",\"b\"\r\n75,\"c\",\"d\"\r\n"},
      {"ends inside an entry", "61,\"a\",\"b\"\r\n-1,\"c\"\r\n"},
      {"not a number", "61,\"a\",\"b\"\r\nsixty,\"c\",\"d\"\r\n-1,\"e\",\"f\"\r\n"},
      {"a zero byte", std::string("6\0001,\"a\",\"b\"\r\n-1,\"c\",\"d\"\r\n", 25)},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Write("zeb.err", c.contents);
    const auto lines = Report(Failure{99, 2150, ""});
    EXPECT_EQ(lines.first, "TELLARA met error 99 at 2150; ZEB.ERR cannot explain it.");
    EXPECT_EQ(lines.second, "ZEB.ERR is damaged: please install it again.");
    EXPECT_EQ(Text(12, 26, 29), "(Report Error  99  at  2150 )") << ScreenDump();
    EXPECT_EQ(hp.keyboard.Pending(), 0u) << "Esc ended the wait";
  }
  // An entry read before the damage is found explains its failure as ever.
  dir.Write("zeb.err", "61,\"The disk is full.\",\"Make room.\"\r\nsixty,\"c\",\"d\"\r\n");
  EXPECT_EQ(Report(Failure{61, 0, ""}).first, "The disk is full.");

  fs::remove(dir.File("zeb.err"));
  Key(keys::kEsc);
  EXPECT_EQ(FailureOf([] { HandleFailure(Failure{99, 0, ""}); }).number, 53) << "missing";
}

// The handler in the main menu loop: a failure inside a menu target.
class ErrorInMainMenuTest : public ErrorHandlerTest {
 protected:
  void FreshCase() override {
    ErrorHandlerTest::FreshCase();
    errorHandlerArmed = true;
    personalName = "Grace Hopper";
    // The options file cannot be written: a directory stands in its place,
    // so saving fails with failure 75.
    fs::remove(dir.File("zeb.cfg"));
    fs::create_directory(dir.File("zeb.cfg"));
  }
  // Main menu, Program Options, PERSONAL DATA, a new company, F10.
  void QueueFailingSave() {
    Type("61");
    Key(keys::kEnter);
    Type("Navy");
    Ext(keys::kF10);
  }
  // Runs the main menu until the key script runs out.
  void RunMenu() { EXPECT_THROW(MainMenu(), platform::KeyScriptExhausted); }
};

// Passes the script's keys on and notes the two lines of every error box the
// program waits in, once per box.
class BoxWatcher : public platform::Keyboard {
 public:
  explicit BoxWatcher(platform::HeadlessPlatform& hp) : hp_(hp) {}
  std::optional<std::string> Read(int timeoutMs) override {
    const bool box = hp_.console.RowText(8).find(" !!!  E R R O R  !!! ") != std::string::npos;
    if (box && !inBox_) lines.emplace_back(hp_.console.RowText(10), hp_.console.RowText(11));
    inBox_ = box;
    return hp_.keyboard.Read(timeoutMs);
  }
  std::vector<std::pair<std::string, std::string>> lines;

 private:
  platform::HeadlessPlatform& hp_;
  bool inBox_ = false;
};

TEST_F(ErrorInMainMenuTest, FailureShowsTheBoxThenTheMainMenu) {
  BoxWatcher watcher(hp);
  platform::current.keyboard = &watcher;
  QueueFailingSave();
  Type("x");          // ignored by the box
  Key(keys::kEnter);  // ignored by the box
  Key(keys::kEsc);
  RunMenu();
  ASSERT_EQ(watcher.lines.size(), 1u);
  EXPECT_EQ(Trimmed(watcher.lines[0].first), "Forty characters for the first line ....");
  EXPECT_EQ(hp.keyboard.Pending(), 0u);

  // Back in the main menu, drawn afresh, waiting for a key.
  EXPECT_EQ(Text(6, CentreColumn(19), 19), " M A I N   M E N U ") << ScreenDump();
  EXPECT_EQ(Text(20, 22, 37), " Enter Letter or Number of Selection ");
  EXPECT_EQ(Find(8, "E R R O R"), 0);
  EXPECT_EQ(menuPointer, 1);
  EXPECT_FALSE(dataFile.IsOpen());
  EXPECT_EQ(personalCompany, "Navy") << "the settings in memory stay as they were changed";
  EXPECT_TRUE(fs::is_directory(dir.File("zeb.cfg"))) << "nothing took its place";
}

// A failure without an entry of its own shows the end marker's lines; a
// damaged zeb.err does not end the program at its first failure either: the
// box explains it with the built-in text. The main menu comes back.
TEST_F(ErrorInMainMenuTest, FailureWithoutAnEntryOfItsOwn) {
  const struct {
    const char* what;
    const char* file;
    const char* first;
    const char* second;
  } cases[] = {
      {"an end marker",
       "61,\"The disk is full.\",\"Make room.\"\r\n"
       "-1,\"Unexpected error: number \",\"Please report it.\"\r\n",
       "Unexpected error: number 75 at 0", "Please report it."},
      {"a damaged file", "61,\"The disk is full.\",\"Make room.\"\r\n\"no end marker\"\r\n",
       "TELLARA met error 75 at 0; ZEB.ERR cannot explain it.",
       "ZEB.ERR is damaged: please install it again."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FreshCase();
    dir.Write("zeb.err", c.file);
    BoxWatcher watcher(hp);
    platform::current.keyboard = &watcher;
    QueueFailingSave();
    Key(keys::kEsc);
    RunMenu();
    ASSERT_EQ(watcher.lines.size(), 1u);
    EXPECT_EQ(Trimmed(watcher.lines[0].first), c.first);
    EXPECT_EQ(Trimmed(watcher.lines[0].second), c.second);
    EXPECT_EQ(Text(20, 22, 37), " Enter Letter or Number of Selection ") << ScreenDump();
    EXPECT_TRUE(errorHandlerArmed);
  }
}

TEST_F(ErrorInMainMenuTest, TwoFailuresInARowShowTheSameLines) {
  BoxWatcher watcher(hp);
  platform::current.keyboard = &watcher;
  for (int round = 1; round <= 2; ++round) {
    QueueFailingSave();
    Key(keys::kEsc);
  }
  RunMenu();
  ASSERT_EQ(watcher.lines.size(), 2u);
  EXPECT_EQ(watcher.lines[0], watcher.lines[1]);
  EXPECT_EQ(Trimmed(watcher.lines[1].first), "Forty characters for the first line ....");
  EXPECT_EQ(Trimmed(watcher.lines[1].second), "Thirty for the second line ..");
  EXPECT_EQ(Text(6, CentreColumn(19), 19), " M A I N   M E N U ");
  // Each failure sounded the error sound once.
  int errorSounds = 0;
  for (const auto& tone : Tones()) errorSounds += tone == std::make_pair(50, 4) ? 1 : 0;
  EXPECT_EQ(errorSounds, 2);
}

TEST_F(ErrorInMainMenuTest, HelpTopicMissingFromTheIndex) {
  // The shipped messages; an index that knows only the main menu's page.
  fs::remove(dir.File("zeb.err"));
  CopySupportFiles(dir);
  dir.Write("zeb.idx", "1,\"MAIN MENU\",\"\"\r\n");
  BoxWatcher watcher(hp);
  platform::current.keyboard = &watcher;
  Type("61");
  Ext(keys::kF1);  // help for UPDATING PERSONAL DATA
  Key(keys::kEsc);
  RunMenu();
  ASSERT_EQ(watcher.lines.size(), 1u);
  // The first line of the shipped entry for 62, input past end of file.
  const std::string shipped = dir.Read("zeb.err");
  const size_t entry = shipped.find("\n62,\"");
  ASSERT_NE(entry, std::string::npos);
  const size_t open = entry + 5;
  EXPECT_EQ(Trimmed(watcher.lines[0].first), shipped.substr(open, shipped.find('"', open) - open));
  EXPECT_EQ(Text(20, 22, 37), " Enter Letter or Number of Selection ");
  EXPECT_EQ(personalName, "Grace Hopper");
}

TEST_F(ErrorInMainMenuTest, FailureWhileReportingEndsTheProgram) {
  fs::remove(dir.File("zeb.err"));
  QueueFailingSave();
  try {
    MainMenu();
    ADD_FAILURE() << "the failure should end the main menu";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.number, 53);
    EXPECT_NE(failure.detail.find("while reporting failure 75"), std::string::npos)
        << failure.detail;
    EXPECT_NE(failure.detail.find("zeb.err"), std::string::npos) << failure.detail;
  }
  EXPECT_FALSE(errorHandlerArmed);
}

TEST_F(ErrorInMainMenuTest, BeforeTheHandlerIsArmedFailuresPassThrough) {
  errorHandlerArmed = false;
  QueueFailingSave();
  try {
    MainMenu();
    ADD_FAILURE() << "the failure should end the main menu";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.number, 75);
  }
  EXPECT_EQ(Find(8, "!!!  E R R O R  !!!"), 0) << "no error box";
}

class ErrorHandlerHelpTest : public HelpTest {};

// Through the error handler: a page missing from the index is reported, and
// Esc leads back to the main menu.
TEST_F(ErrorHandlerHelpTest, AMissingTopicIsReportedByTheErrorHandler) {
  help::HelpPage page{"HELP", "", {"only the help page"}};
  WriteHelpFiles({page});
  errorHandlerArmed = true;
  Ext(keys::kF1);
  try {
    MainMenu();
  } catch (const platform::KeyScriptExhausted&) {
  }
  EXPECT_NE(Find(8, "E R R O R"), 0) << ScreenDump();
  EXPECT_NE(Find(12, "(Report Error  62  at  0 )"), 0) << ScreenDump();
  Key(keys::kEsc);
  try {
    MainMenu();
  } catch (const platform::KeyScriptExhausted&) {
  }
  EXPECT_NE(Find(6, " M A I N   M E N U "), 0) << ScreenDump();
}

}  // namespace
}  // namespace tellara::testing
