// Shared fixture for scenario tests: a temporary TELLARA directory, the
// headless platform, and helpers to read the screen.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/headless.h"
#include "temp_dir.h"

namespace tellara::testing {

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
