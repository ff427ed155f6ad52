#include "test_support.h"

#include "app/program_reset.h"
#include "core/settings.h"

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
