// The real program started on a pseudo-terminal of 80 x 25, as a user starts
// it: from exec to its first full screen (the main menu of `tellara CHECK`
// with the start-up date check off, on 1000 contacts), the bytes it sends for
// that screen, its peak memory (RSS) and the processor time it takes.
//
// TELLARA_BENCH_BASELINE=/path/to/an/older/tellara runs that binary too, turn
// about with this one in the same run, and reports the ratios of the two
// (this build / the older one). BM_FirstScreenBesideAbook does the same with
// abook, another address book for the terminal, on the same 1000 contacts
// (converted from TELLARA's vCard export into abook's own file), until its
// first full screen. TELLARA_BENCH_PROGRAM=/path/to/tellara measures that
// binary instead of this build's (an installed one, say).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/program_reset.h"
#include "bench_data.h"
#include "core/colour_schemes.h"
#include "core/options_file.h"
#include "core/settings.h"
#include "platform/headless.h"
#include "temp_dir.h"

using namespace tellara;

namespace {

// The last text the main menu draws: the end of the status line on row 25
// (its last cell, column 80, is put in by a sequence of its own).
constexpr const char* kLastText = "ESC=Exi";
// The last text of abook's first screen: the heading of its list, which it
// draws after the contacts and the count.
constexpr const char* kAbookLastText = "Home Phone";
constexpr const char* kAbook = "/usr/bin/abook";

// The TELLARA binary measured: TELLARA_BENCH_PROGRAM, or this build's.
std::string Program() {
  const char* program = std::getenv("TELLARA_BENCH_PROGRAM");
  return program != nullptr ? program : TELLARA_BINARY;
}

double NowMs() {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Ms(const struct timeval& t) {
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

// The peak resident memory of process `pid` so far, in kB (VmHWM), or 0.
double PeakRssKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6));
  }
  return 0;
}

// A TELLARA directory with the support files, 1000 contacts and an options
// file with the start-up date check off and sound on or off.
struct StartDir : tellara::testing::TempDir {
  explicit StartDir(bool sound) : TempDir("tellara-first-screen") {
    tellara::testing::CopySupportFiles(*this);
    data = bench::ContactsFile(1000, 0);
    Write("zeb.dat", data);
    platform::HeadlessPlatform hp;
    hp.Install(path());
    ResetProgramState();
    SetDefaultColors();
    SetDefaultOptions();
    personalName = "Bench User";
    checkAtStartup = "NO";
    soundSetting = sound ? "ON" : "OFF";
    SaveOptions();
    platform::current = platform::Platform{};
  }
  // abook's address book of the same contacts, from TELLARA's vCard export;
  // false when abook cannot be run.
  bool WriteAbookFile() const {
    const std::string in = "'" + path() + "'";
    const std::string command = "cd " + in + " && TELLARA_DIR=. '" + Program() +
                                "' --export vcard contacts.vcf && HOME=" + in + " " + kAbook +
                                " --convert --informat vcard --infile contacts.vcf"
                                " --outformat abook --outfile addressbook";
    return std::system(command.c_str()) == 0 && Exists("addressbook");
  }
  std::string data;
};

// A program to start: its arguments (the binary first), the directory it is
// started in, and the last text of its first screen.
struct Command {
  std::vector<std::string> argv;
  std::string marker = kLastText;
  bool tellara = true;  // it writes zeb.bak, which is checked
};

Command Tellara(const std::string& binary) {
  return Command{{binary, "CHECK"}};
}

Command Abook(const StartDir& dir) {
  return Command{{kAbook, "--datafile", dir.File("addressbook")}, kAbookLastText, false};
}

// What one start measured.
struct Start {
  double ms = 0;     // from exec to the last text of the first screen
  double bytes = 0;  // sent up to the first screen, and nothing after it
  double rssKb = 0;  // peak resident memory up to the first screen and after it
  double cpuMs = 0;  // user and system time of the whole run
  std::string problem;
};

// Starts `command` in `dir` (with HOME there too) on a new pseudo-terminal of
// type `term`, waits for its first screen and for it to go quiet, then ends
// it with SIGTERM (which it answers by restoring the terminal).
Start StartOnce(const Command& command, const StartDir& dir, const char* term) {
  Start result;
  int master = -1, slave = -1;
  struct winsize ws {};
  ws.ws_row = 25;
  ws.ws_col = 80;
  if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) {
    result.problem = "no pseudo-terminal";
    return result;
  }
  // The child notes the moment it calls exec.
  auto* execAt = static_cast<double*>(
      mmap(nullptr, sizeof(double), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  *execAt = 0;
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    ioctl(slave, TIOCSCTTY, 0);  // so that the program's /dev/tty is this terminal
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    close(master);
    close(slave);
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    setenv("TELLARA_DIR", ".", 1);
    setenv("HOME", dir.path().c_str(), 1);
    setenv("TERM", term, 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    std::vector<char*> argv;
    for (const std::string& arg : command.argv) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    *execAt = NowMs();
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(slave);
  std::string seen;
  auto readFor = [&](int ms) {
    struct pollfd p = {master, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return false;
    char buffer[65536];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) return false;
    seen.append(buffer, static_cast<size_t>(n));
    return true;
  };
  const double deadline = NowMs() + 10000;
  while (seen.find(command.marker) == std::string::npos && NowMs() < deadline) readFor(50);
  const double shownAt = NowMs();
  if (seen.find(command.marker) == std::string::npos) result.problem = "no first screen";
  // The rest of the first screen, until nothing more comes for 100 ms.
  while (readFor(100)) {
  }
  result.ms = shownAt - *execAt;
  result.bytes = static_cast<double>(seen.size());
  // The program's own peak: the wait4 figure would count the pages of this
  // process that the child had before its exec.
  result.rssKb = PeakRssKb(child);

  kill(child, SIGTERM);
  int status = 0;
  struct rusage usage {};
  while (wait4(child, &status, WNOHANG, &usage) == 0) readFor(10);
  result.cpuMs = Ms(usage.ru_utime) + Ms(usage.ru_stime);
  close(master);
  munmap(execAt, sizeof(double));
  if (command.tellara && result.problem.empty() && dir.Read("zeb.bak") != dir.data) {
    result.problem = "the start-up backup was not written";
  }
  return result;
}

// Sums of starts, for the averages and ratios.
struct Totals {
  double ms = 0, bytes = 0, rssKb = 0, cpuMs = 0;
  double mostBytes = 0, mostRssKb = 0;  // of the one start that sent / took the most
  void Add(const Start& s) {
    ms += s.ms;
    bytes += s.bytes;
    mostBytes = std::max(mostBytes, s.bytes);
    mostRssKb = std::max(mostRssKb, s.rssKb);
    rssKb += s.rssKb;
    cpuMs += s.cpuMs;
  }
};

// Starts this build, and `baseline` beside it when there is one, turn about,
// and reports this build's figures and the ratios to the baseline's. With
// `staleBackups`, zeb.bak is out of date at every start, as after a run that
// changed zeb.dat, so that each start writes it afresh; otherwise only the
// first one does.
void RunBeside(benchmark::State& state, const StartDir& dir, const char* term,
               const std::optional<Command>& baseline, bool staleBackups = true) {
  const Command own = Tellara(Program());
  Totals mine, base;
  long starts = 0;
  for (auto _ : state) {
    // Every start writes the backup afresh, as after a run that changed the file.
    const auto staleBackup = [&] {
      if (staleBackups || starts == 0) dir.Write("zeb.bak", "last run's backup");
    };
    Start baseStart;
    if (baseline && starts % 2 == 1) {
      staleBackup();
      baseStart = StartOnce(*baseline, dir, term);
    }
    staleBackup();
    const Start s = StartOnce(own, dir, term);
    if (baseline && starts % 2 == 0) {
      staleBackup();
      baseStart = StartOnce(*baseline, dir, term);
    }
    if (!s.problem.empty() || !baseStart.problem.empty()) {
      state.SkipWithError(
          (s.problem.empty() ? "baseline: " + baseStart.problem : s.problem).c_str());
      break;
    }
    state.SetIterationTime(s.ms / 1e3);
    mine.Add(s);
    base.Add(baseStart);
    ++starts;
  }
  if (starts == 0) return;
  const double n = static_cast<double>(starts);
  state.counters["bytes"] = mine.bytes / n;
  state.counters["bytes_max"] = mine.mostBytes;
  state.counters["rss_kB"] = mine.rssKb / n;
  state.counters["rss_kB_max"] = mine.mostRssKb;
  state.counters["cpu_ms"] = mine.cpuMs / n;
  state.counters["screen_ms"] = mine.ms / n;
  if (baseline) {
    state.counters["base_screen_ms"] = base.ms / n;
    state.counters["base_bytes"] = base.bytes / n;
    state.counters["base_rss_kB"] = base.rssKb / n;
    state.counters["base_rss_kB_max"] = base.mostRssKb;
    state.counters["base_cpu_ms"] = base.cpuMs / n;
    state.counters["time_ratio"] = mine.ms / base.ms;
    state.counters["bytes_ratio"] = mine.bytes / base.bytes;
    state.counters["rss_ratio"] = mine.rssKb / base.rssKb;
    state.counters["rss_max_ratio"] = mine.mostRssKb / base.mostRssKb;
    state.counters["cpu_ratio"] = mine.cpuMs / base.cpuMs;
  }
}

void BM_FirstScreen(benchmark::State& state, const char* term, bool sound) {
  StartDir dir(sound);
  const char* baseline = std::getenv("TELLARA_BENCH_BASELINE");
  RunBeside(state, dir, term,
            baseline != nullptr ? std::optional<Command>(Tellara(baseline)) : std::nullopt);
}

// The same starts beside abook's; its ratios are TELLARA's figures over abook's.
void BM_FirstScreenBesideAbook(benchmark::State& state, const char* term, bool sound,
                               bool staleBackups) {
  StartDir dir(sound);
  if (!dir.WriteAbookFile()) {
    state.SkipWithError("abook is not installed, or could not convert the contacts");
    return;
  }
  RunBeside(state, dir, term, Abook(dir), staleBackups);
}
BENCHMARK_CAPTURE(BM_FirstScreen, tmux_sound_on, "tmux-256color", true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);
BENCHMARK_CAPTURE(BM_FirstScreen, xterm_sound_on, "xterm-256color", true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);
BENCHMARK_CAPTURE(BM_FirstScreen, tmux_sound_off, "tmux-256color", false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

BENCHMARK_CAPTURE(BM_FirstScreenBesideAbook, tmux_sound_on, "tmux-256color", true, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);
BENCHMARK_CAPTURE(BM_FirstScreenBesideAbook, tmux_sound_off, "tmux-256color", false, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);
// zeb.dat unchanged since the last start: no backup to write.
BENCHMARK_CAPTURE(BM_FirstScreenBesideAbook, tmux_sound_on_backup_current, "tmux-256color", true,
                  false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

}  // namespace
