// Random keys through the whole program on the headless platform: the monkey
// test and its benchmark share it. The keys come from a seeded generator, so
// a run can be repeated key for key; the program is started again whenever
// it ends, until the keys are used up.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "app/program_reset.h"
#include "app/startup.h"
#include "core/options_file.h"
#include "core/settings.h"
#include "data/record.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/keys.h"

namespace tellara::testing {

// A keyboard of random keys, weighted towards those that lead somewhere
// (menu digits and letters, Enter, Esc, y and n) but with every key the
// program reads among them. A look at the keyboard without waiting finds a
// key only now and then, as a pass over the records would.
class MonkeyKeyboard : public platform::Keyboard {
 public:
  MonkeyKeyboard(unsigned seed, long count, platform::HeadlessPlatform& hp)
      : random_(seed), left_(count), console_(&hp.console), clock_(&hp.clock) {}

  std::optional<std::string> Read(int timeoutMs) override {
    if (timeoutMs == 0 && random_() % 32 != 0) {
      clock_->Advance(10);
      return std::nullopt;
    }
    if (left_ <= 0) throw platform::KeyScriptExhausted();
    --left_;
    ++keys;
    // An error box means a failure that a run without faults never meets.
    if (console_->RowText(8).find(" !!!  E R R O R  !!! ") != std::string::npos &&
        errorBox.empty()) {
      errorBox = console_->RowText(10) + "|" + console_->RowText(11);
    }
    return Next();
  }

  long keys = 0;         // keys handed out
  std::string errorBox;  // the lines of the first error box seen, if any

 private:
  std::string Next() {
    static const std::string kOrdinary =
        "12345678"
        "12345678"
        "abcdefghijklmnopqrstuvwxyz"
        "ABCDEZ"
        "yynn"
        "*- .,09";
    static const int kControls[] = {keys::kEnter, keys::kEnter, keys::kEnter,     keys::kEsc,
                                    keys::kEsc,   keys::kTab,   keys::kBackspace, keys::kCtrlC,
                                    keys::kCtrlD, keys::kCtrlP};
    static const int kExtended[] = {keys::kUp,   keys::kDown,     keys::kLeft,     keys::kRight,
                                    keys::kHome, keys::kEnd,      keys::kPgUp,     keys::kPgDn,
                                    keys::kIns,  keys::kDel,      keys::kShiftTab, keys::kF1,
                                    keys::kF2,   keys::kF3,       keys::kF9,       keys::kF10,
                                    keys::kF5,   keys::kCtrlHome, keys::kCtrlEnd};
    const unsigned kind = random_() % 10;
    if (kind < 6) return keys::Ordinary(kOrdinary[random_() % kOrdinary.size()]);
    if (kind < 8) return keys::Ordinary(kControls[random_() % std::size(kControls)]);
    return keys::Extended(kExtended[random_() % std::size(kExtended)]);
  }

  std::mt19937 random_;
  long left_;
  platform::HeadlessConsole* console_;
  platform::HeadlessClock* clock_;
};

// Writes the files a monkey run starts from into `directory`: a thousand
// contacts in a few cities, every seventh with a birthday in December for
// the date check, and the options of a user who has been through the first
// run.
inline void WriteMonkeyFiles(const std::string& directory) {
  platform::HeadlessPlatform hp;
  hp.Install(directory);
  ResetProgramState();
  SetDefaultOptions();
  personalName = "Grace Hopper";
  SaveOptions();
  const char* const cities[] = {"Paris", "Springfield", "Rome", ""};
  std::string data;
  for (int i = 1; i <= 1000; ++i) {
    ContactRecord record;
    record.Set(Field::lastName, "Name" + std::to_string(i));
    record.Set(Field::firstMiddle, "First");
    record.Set(Field::homeCity, cities[i % 4]);
    if (i % 7 == 0) {
      record.Set(Field::birthMonth, "12");
      record.Set(Field::birthDay, i % 2 == 0 ? "24" : "19");
      record.Set(Field::birthYear, "1970");
    }
    data += record.bytes;
  }
  platform::ReplaceFile("zeb.dat", data);
  platform::current = platform::Platform{};
}

// What a monkey run did.
struct MonkeyRun {
  int starts = 0;        // how often the program was started
  long keys = 0;         // keys read
  std::string errorBox;  // the lines of the first error box, if one was shown
};

// Runs the program in `directory` on `count` random keys from `seed`,
// starting it again each time it ends. A failure the program does not
// handle itself propagates.
inline MonkeyRun RunMonkey(const std::string& directory, unsigned seed, long count) {
  platform::HeadlessPlatform hp;
  hp.Install(directory);
  MonkeyKeyboard keyboard(seed, count, hp);
  platform::current.keyboard = &keyboard;
  // The platform goes with this function, whichever way it is left.
  struct Uninstall {
    ~Uninstall() { platform::current = platform::Platform{}; }
  } uninstall;
  MonkeyRun run;
  try {
    for (;;) {
      ResetProgramState();
      ++run.starts;
      RunProgram({});
      hp.printer.output.clear();
      hp.tones.played.clear();
    }
  } catch (const platform::KeyScriptExhausted&) {
  }
  run.keys = keyboard.keys;
  run.errorBox = keyboard.errorBox;
  return run;
}

}  // namespace tellara::testing
