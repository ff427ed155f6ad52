// What a sync of 1000 contacts with a vdir costs TELLARA: a sync with
// nothing to do, one with 10 contacts changed on each side, and the first
// sync of 1000 contacts, with an empty vdir (1000 cards written) and with a
// vdir that holds the same contacts as a server hands them back (1000 cards
// read and paired). CPU is the whole process's; the counters split it into
// the program's own work (user_ms) and the kernel's (system_ms, mostly the
// file system making, flushing and renaming card files); the real time adds
// the waits for the disk. vdirsyncer's and the server's part is theirs and
// is not in these figures.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/program_reset.h"
#include "bench_data.h"
#include "data/data_file.h"
#include "data/record.h"
#include "exchange/sync.h"
#include "platform/headless.h"
#include "temp_dir.h"

using namespace tellara;

namespace {

constexpr int kContacts = 1000;
constexpr int kChangedEachSide = 10;

// A TELLARA directory with the 1000 contacts and a vdir beside zeb.dat.
struct SyncDir : tellara::testing::TempDir {
  SyncDir() : TempDir("tellara-sync-bench") {
    std::filesystem::create_directory(vdir());
    hp.Install(path());
    ResetProgramState();
    Write("zeb.dat", bench::FileOf(bench::FilledContacts(kContacts)));
  }
  std::string vdir() const { return File("vdir"); }
  // One sync; its processor time, in the program and in the kernel, is
  // added to userMs and systemMs.
  void Sync() {
    struct rusage before {};
    getrusage(RUSAGE_SELF, &before);
    const SyncOutcome outcome = SyncWithVdir(vdir());
    struct rusage after {};
    getrusage(RUSAGE_SELF, &after);
    if (outcome.status != 0) throw std::runtime_error(outcome.error);
    userMs += Ms(after.ru_utime) - Ms(before.ru_utime);
    systemMs += Ms(after.ru_stime) - Ms(before.ru_stime);
  }
  // The mean processor time of the timed syncs as counters.
  void Report(benchmark::State& state) {
    const double runs = static_cast<double>(state.iterations());
    state.counters["user_ms"] = userMs / runs;
    state.counters["system_ms"] = systemMs / runs;
  }
  static double Ms(const struct timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
  }
  double userMs = 0, systemMs = 0;
  // Empties the vdir and forgets the last sync.
  void Forget() const {
    for (const auto& entry : std::filesystem::directory_iterator(vdir())) {
      std::filesystem::remove(entry.path());
    }
    std::filesystem::remove(File("zeb.syn"));
  }
  // The vdir as a server hands it back: each card with LF line ends.
  void CardsWithLineFeeds() const {
    for (const auto& entry : std::filesystem::directory_iterator(vdir())) {
      const std::string name = "vdir/" + entry.path().filename().string();
      std::string text = Read(name);
      for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
      Write(name, text);
    }
  }
  platform::HeadlessPlatform hp;
};

void BM_SyncNothingChanged(benchmark::State& state) {
  SyncDir dir;
  dir.Sync();
  dir.userMs = dir.systemMs = 0;
  for (auto _ : state) dir.Sync();
  dir.Report(state);
  state.SetLabel("1000 contacts in step");
}
BENCHMARK(BM_SyncNothingChanged)->Unit(benchmark::kMillisecond);

void BM_SyncTenChangedOnEachSide(benchmark::State& state) {
  SyncDir dir;
  dir.Sync();
  dir.userMs = dir.systemMs = 0;
  std::vector<std::filesystem::path> cards;
  for (const auto& entry : std::filesystem::directory_iterator(dir.vdir())) {
    cards.push_back(entry.path());
  }
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++round;
    std::vector<ContactRecord> records = LiveRecords(dir.Read("zeb.dat"));
    for (int i = 0; i < kChangedEachSide; ++i) {
      records[static_cast<size_t>(i * 7)].Set(Field::remarks, "round " + std::to_string(round));
    }
    dir.Write("zeb.dat", bench::FileOf(records));
    for (int i = 0; i < kChangedEachSide; ++i) {
      const std::string name =
          "vdir/" + cards[static_cast<size_t>(500 + i * 11)].filename().string();
      std::string text = dir.Read(name);
      const size_t nickname = text.find("NICKNAME:");
      if (nickname != std::string::npos)
        text.erase(nickname, text.find('\n', nickname) + 1 - nickname);
      text.insert(text.find("END:VCARD"), "NICKNAME:round " + std::to_string(round) + "\r\n");
      dir.Write(name, text);
    }
    state.ResumeTiming();
    dir.Sync();
  }
  dir.Report(state);
  state.SetLabel("1000 contacts, 10 edited here and 10 in the vdir");
}
BENCHMARK(BM_SyncTenChangedOnEachSide)->Unit(benchmark::kMillisecond);

void BM_FirstSyncIntoAnEmptyVdir(benchmark::State& state) {
  SyncDir dir;
  for (auto _ : state) {
    state.PauseTiming();
    dir.Forget();
    state.ResumeTiming();
    dir.Sync();
  }
  dir.Report(state);
  state.SetLabel("1000 cards written");
}
BENCHMARK(BM_FirstSyncIntoAnEmptyVdir)->Unit(benchmark::kMillisecond);

void BM_FirstSyncWithTheSameContacts(benchmark::State& state) {
  SyncDir dir;
  dir.Sync();
  dir.CardsWithLineFeeds();
  dir.userMs = dir.systemMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(dir.File("zeb.syn"));
    state.ResumeTiming();
    dir.Sync();
  }
  dir.Report(state);
  state.SetLabel("1000 cards read and paired with 1000 records by their values");
}
BENCHMARK(BM_FirstSyncWithTheSameContacts)->Unit(benchmark::kMillisecond);

}  // namespace
