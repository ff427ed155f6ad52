// Shared pieces of the option-screen tests: typing a form's fields and reading
// the options file back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "test_support.h"

namespace tellara::testing {

// Passes the script's keys on and keeps a copy of the screen as it stood when
// the program looked at the keyboard for the `n`th time.
class ScreenAtRead : public platform::Keyboard {
 public:
  ScreenAtRead(platform::HeadlessPlatform& hp, int n) : hp_(hp), n_(n) {}
  std::optional<std::string> Read(int timeoutMs) override {
    if (++reads_ == n_) {
      shot = hp_.console;
      taken = true;
    }
    return hp_.keyboard.Read(timeoutMs);
  }
  bool taken = false;
  platform::HeadlessConsole shot;

 private:
  platform::HeadlessPlatform& hp_;
  int n_;
  int reads_ = 0;
};

class OptionScreenTest : public ScenarioTest {
 protected:
  // Types `values` into fields 1, 2, ... of a form whose widths are
  // `widths`. An entry of nullptr leaves its field as it is, "" empties it
  // (Ctrl-D). A value that fills its field moves on by itself; shorter ones
  // are followed by Tab.
  void FillFields(const std::vector<const char*>& values, const std::vector<int>& widths) {
    for (size_t i = 0; i < values.size(); ++i) {
      const char* value = values[i];
      if (value != nullptr && *value == '\0') Key(keys::kCtrlD);
      if (value != nullptr) Type(value);
      const size_t length = value == nullptr ? 0 : std::string(value).size();
      if (length < static_cast<size_t>(widths[i])) Key(keys::kTab);
    }
  }
  // Types refused[i] into field i + 1 of `screen` (reached with Tab) and saves
  // with F10, one field at a time: each key beeps, and the settings that
  // `settings` reads are after every save what they were before the first.
  void ExpectEachFieldRefuses(void (*screen)(), const std::string& refused,
                              const std::function<std::vector<std::string>()>& settings) {
    const std::vector<std::string> before = settings();
    for (size_t field = 0; field < refused.size(); ++field) {
      Tones().clear();
      for (size_t i = 0; i < field; ++i) Key(keys::kTab);
      Key(refused[field]);
      Keys({"F10"});
      screen();
      EXPECT_EQ(settings(), before) << "field " << field + 1;
      auto tones = DoneSound();
      tones.insert(tones.begin(), {100, 4});
      EXPECT_EQ(Tones(), tones) << "field " << field + 1;
      EXPECT_EQ(hp.keyboard.Pending(), 0u) << "field " << field + 1;
    }
  }
  // The lines of zeb.cfg without their CR LF; empty when there is no file.
  std::vector<std::string> OptionsLines() const {
    std::vector<std::string> lines;
    const std::string bytes = dir.Read("zeb.cfg");
    size_t start = 0;
    for (size_t at; (at = bytes.find("\r\n", start)) != std::string::npos; start = at + 2) {
      lines.push_back(bytes.substr(start, at - start));
    }
    return lines;
  }
};

}  // namespace tellara::testing
