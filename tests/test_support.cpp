#include "test_support.h"

#include "app/program_reset.h"
#include "core/settings.h"
#include "platform/keys.h"

namespace tellara::testing {

void ScenarioTest::FreshCase() {
  ResetProgramState();
  hp.keyboard.Clear();
  hp.tones.played.clear();
  hp.printer = platform::HeadlessPrinter{};
  hp.Install(dir.path());
  CopySupportFiles(dir);
  // The start-of-run colours are Default Colors already; the defaults of the
  // options (sound on among them) are those a first run saves.
  SetDefaultOptions();
}

void ScenarioTest::TearDown() {
  platform::current = platform::Platform{};
}

void ScenarioTest::Keys(const std::vector<std::string>& names) {
  static const struct {
    const char* name;
    int code;
    bool extended;
  } kNamed[] = {
      {"F1", keys::kF1, true},        {"F2", keys::kF2, true},    {"F3", keys::kF3, true},
      {"F9", keys::kF9, true},        {"F10", keys::kF10, true},  {"PgDn", keys::kPgDn, true},
      {"End", keys::kEnd, true},      {"Esc", keys::kEsc, false}, {"Enter", keys::kEnter, false},
      {"CtrlD", keys::kCtrlD, false},
  };
  for (const auto& name : names) {
    bool named = false;
    for (const auto& k : kNamed) {
      if (name != k.name) continue;
      named = true;
      if (k.extended) {
        Ext(k.code);
      } else {
        Key(k.code);
      }
    }
    if (!named) Type(name);
  }
}

std::vector<std::pair<int, int>> ScenarioTest::DoneSound() {
  std::vector<std::pair<int, int>> tones;
  for (int hz = 1000; hz <= 2000; hz += 250) tones.emplace_back(hz, 1);
  return tones;
}

std::string ScenarioTest::ScreenDump() const {
  std::string out;
  for (int r = 1; r <= platform::kRows; ++r) {
    std::string line = Row(r);
    for (auto& c : line) {
      unsigned char u = static_cast<unsigned char>(c);
      if (u < 32 || u >= 127) c = '#';
    }
    out += (r < 10 ? " " : "") + std::to_string(r) + "|" + line + "|\n";
  }
  return out;
}

int ScenarioTest::Find(int row, const std::string& text) const {
  size_t at = Row(row).find(text);
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

}  // namespace tellara::testing
