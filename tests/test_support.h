// Shared fixture for scenario tests: a temporary TELLARA directory, the
// headless platform, and helpers to read the screen.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless.h"
#include "temp_dir.h"

namespace tellara::testing {

// Runs `work` in a child process and returns its result as the child's exit
// status, or -1 when the child had to be killed after `seconds` (it hung)
// or ended by a signal. For work that must not block the test when it fails.
int RunInChild(const std::function<int()>& work, int seconds = 10);
// The failure `work` throws; a failure of the test when it throws none.
Failure FailureOf(const std::function<void()>& work);

// The new files of rewritings that are in `dir`: "." + a name +
// ".tellara-" and six letters or digits. None is left once a rewriting has
// ended, however it ended.
std::set<std::string> NewFilesLeft(const TempDir& dir);

// A user that is not the one the tests run as (nobody), for work that must
// run as someone else. Only root can become another user: tests that need
// one skip elsewhere.
inline constexpr unsigned kOtherUser = 65534;
bool CanRunAsOtherUser();
// Makes this process kOtherUser, with no supplementary groups; false when
// it cannot.
bool BecomeOtherUser();
// Runs `work` as RunInChild does, in a child that is kOtherUser (with no
// supplementary groups); 98 when it could not become that user.
int RunAsOtherUser(const std::function<int()>& work, int seconds = 10);

// A child process that runs `work` and then stays, holding whatever the
// work took (a lock), until the object ends and kills it.
class ChildProcess {
 public:
  explicit ChildProcess(const std::function<int()>& work);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // What the work returned (0 to 255), or -1 when the child ended first.
  int result() const { return result_; }

 private:
  int pid_ = -1;
  int result_ = -1;
};

// Each test starts from the start-of-run state on a headless platform in a
// temporary directory with the support files, default colours and options,
// sound on, and the clock at 12-21-2026 12:00:00.
class ScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override { FreshCase(); }
  void TearDown() override;

  // The start of a test once more, for each case of a table that must not
  // see what the case before it left: the start-of-run state, the default
  // options, the headless platform installed again with no keys queued and
  // no tones or printing recorded. The files of the directory stay; missing
  // support files are copied again.
  virtual void FreshCase();

  // Runs `screen` on the queued keys: true when it returned, false when it
  // was still waiting for a key when the script ran out.
  template <typename Screen>
  bool Run(Screen screen) {
    try {
      screen();
      return true;
    } catch (const platform::KeyScriptExhausted&) {
      return false;
    }
  }

  // Queues keys: Type("abc"), Key(keys::kEnter), Ext(keys::kUp).
  void Type(const std::string& text) { hp.keyboard.Type(text); }
  void Key(int code) { hp.keyboard.Push(std::string(1, static_cast<char>(code))); }
  void Ext(int scanCode) { hp.keyboard.PushExtended(scanCode); }
  // Queues keys written by name ("F1", "F2", "F3", "F9", "F10", "PgDn",
  // "End", "Esc", "Enter", "CtrlD") or as text to type.
  void Keys(const std::vector<std::string>& keys);
  // The done sound that every save and every finished task plays.
  static std::vector<std::pair<int, int>> DoneSound();

  // The screen the program draws on: hp.console, or the console a test put
  // in its place.
  std::string Row(int row) const { return platform::Screen().RowText(row); }
  std::string Text(int row, int col, int len) const {
    return platform::Screen().RowText(row, col, len);
  }
  const platform::Cell& At(int row, int col) const { return platform::Screen().At(row, col); }
  // The whole screen as 25 lines, for failure messages.
  std::string ScreenDump() const;
  // Column (from 1) where `text` starts on `row`, or 0.
  int Find(int row, const std::string& text) const;
  // The help page on the screen, by its title on row 1.
  bool ShowsPage(const std::string& topic) const { return Find(1, " Help:  " + topic + " ") != 0; }
  std::vector<std::pair<int, int>>& Tones() { return hp.tones.played; }

  TempDir dir;
  platform::HeadlessPlatform hp;
};

}  // namespace tellara::testing
