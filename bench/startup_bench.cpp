// Start-up and main-menu drawing costs, and the bytes a full redraw of the main
// menu sends to a terminal.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "app/main_menu.h"
#include "app/program_reset.h"
#include "app/startup.h"
#include "core/colour_schemes.h"
#include "core/options_file.h"
#include "core/settings.h"
#include "platform/headless.h"
#include "platform/terminal.h"
#include "screen/menu_engine.h"
#include "temp_dir.h"

using namespace tellara;

namespace {

// A TELLARA directory with the support files.
struct BenchDir : tellara::testing::TempDir {
  BenchDir() : TempDir("tellara-bench") { tellara::testing::CopySupportFiles(*this); }
};

void WriteOptions(const std::string& dir) {
  platform::HeadlessPlatform hp;
  hp.Install(dir);
  ResetProgramState();
  SetDefaultColors();
  SetDefaultOptions();
  personalName = "Bench User";
  SaveOptions();
}

// From the start of the program to the drawn main menu (with no records):
// a key for the title screen, then Esc and Y to leave the menu.
void BM_StartupToMainMenu(benchmark::State& state) {
  BenchDir dir;
  WriteOptions(dir.path());
  for (auto _ : state) {
    platform::HeadlessPlatform hp;
    hp.Install(dir.path());
    ResetProgramState();
    hp.keyboard.Push(" ");
    hp.keyboard.Push("\x1b");
    hp.keyboard.Push("y");
    int code = -1;
    try {
      code = RunProgram({"x"});
    } catch (const platform::KeyScriptExhausted&) {
    }
    if (code != 0 || hp.keyboard.Pending() != 0 ||
        hp.console.RowText(6).find("M A I N   M E N U") == std::string::npos) {
      state.SkipWithError(("the run did not go through the main menu to its exit: code " +
                           std::to_string(code) + ", keys left " +
                           std::to_string(hp.keyboard.Pending()) + ", row 6 " +
                           hp.console.RowText(6))
                              .c_str());
      break;
    }
  }
}
BENCHMARK(BM_StartupToMainMenu)->Unit(benchmark::kMicrosecond);

// Drawing the whole main menu into the grid.
void BM_MainMenuRedraw(benchmark::State& state) {
  BenchDir dir;
  platform::HeadlessPlatform hp;
  hp.Install(dir.path());
  ResetProgramState();
  SetDefaultColors();
  SetDefaultOptions();
  personalName = "Bench User";
  for (auto _ : state) ShowMenu(MainMenuTable());
}
BENCHMARK(BM_MainMenuRedraw)->Unit(benchmark::kMicrosecond);

// Reads whatever the terminal side has been sent so far.
size_t Drain(int master) {
  size_t total = 0;
  char buf[65536];
  for (;;) {
    ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;
    total += static_cast<size_t>(n);
  }
  return total;
}

// The bytes the terminal backend sends for a full redraw of the main menu
// into a pseudo-terminal of 80 x 25 (xterm-256color, UTF-8).
void BM_MainMenuBytesToTerminal(benchmark::State& state) {
  BenchDir dir;
  int master = -1, slave = -1;
  struct winsize ws {};
  ws.ws_row = 25;
  ws.ws_col = 80;
  if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  fcntl(master, F_SETFL, O_NONBLOCK);
  setlocale(LC_ALL, "C.UTF-8");
  platform::RealPlatform real;
  std::string error;
  if (!real.OpenOnFd(slave, slave, &error, "xterm-256color")) {
    state.SkipWithError(error.c_str());
    return;
  }
  real.Install(dir.path());
  ResetProgramState();
  SetDefaultColors();
  SetDefaultOptions();
  personalName = "Bench User";
  size_t bytes = 0;
  long redraws = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A blank screen first, so that the redraw sends every cell of the menu.
    platform::Screen().Clear(7, 0);
    real.console.Flush();
    Drain(master);
    state.ResumeTiming();
    ShowMenu(MainMenuTable());
    real.console.Flush();
    state.PauseTiming();
    bytes += Drain(master);
    ++redraws;
    state.ResumeTiming();
  }
  state.counters["bytes_per_redraw"] = static_cast<double>(bytes) / static_cast<double>(redraws);
  real.Close();
  close(slave);
  close(master);
}
BENCHMARK(BM_MainMenuBytesToTerminal)->Unit(benchmark::kMicrosecond)->Iterations(50);

}  // namespace
