// What a full data file costs: start-up with 1000 contacts against start-up
// with none, the scan and the sort alone, the record picker on 1000
// contacts (opening it, paging through it), and deleting and undoing on 1000
// contacts (one record, 500 by a filter, undo).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/program_reset.h"
#include "app/startup.h"
#include "bench_data.h"
#include "core/colour_schemes.h"
#include "core/options_file.h"
#include "core/settings.h"
#include "data/data_file.h"
#include "data/delete_records.h"
#include "data/filters.h"
#include "data/name_index.h"
#include "data/record_picker.h"
#include "data/undo.h"
#include "platform/headless.h"
#include "screen/frame.h"
#include "temp_dir.h"

namespace fs = std::filesystem;
using namespace tellara;

namespace {

// A TELLARA directory with the support files and an options file.
struct DataBenchDir : tellara::testing::TempDir {
  DataBenchDir() : TempDir("tellara-data-bench") {
    tellara::testing::CopySupportFiles(*this);
    platform::HeadlessPlatform hp;
    hp.Install(path());
    ResetProgramState();
    SetDefaultOptions();
    personalName = "Bench User";
    SaveOptions();
    platform::current = platform::Platform{};
  }
  void Remove(const std::string& name) const {
    std::error_code ec;
    fs::remove(File(name), ec);
  }
};

// The headless platform in `dir`, the program's state as at a start with the
// default options, and the start-up scan of the zeb.dat there.
void ScanAsAtStart(platform::HeadlessPlatform& hp, const DataBenchDir& dir) {
  hp.Install(dir.path());
  ResetProgramState();
  SetDefaultColors();
  SetDefaultOptions();
  ScanDataFile();
}

// No zeb.dat; an empty one; 1000 contacts with zeb.bak a copy of them (a
// start after a run that changed nothing); 1000 contacts with zeb.bak out of
// date (a start after a run that changed something); 1000 contacts among
// 50 marked slots (compacted at every start).
enum StartKind { kNoFile, kEmptyFile, kThousand, kThousandNewBackup, kThousandCompacted };

// From the start of the program (title screen ended by a key) to the drawn
// main menu, then Esc and Y to leave it, as the user starts TELLARA.
void BM_Startup(benchmark::State& state) {
  const auto kind = static_cast<StartKind>(state.range(0));
  DataBenchDir dir;
  const std::string file = kind == kThousandCompacted ? bench::ContactsFile(1000, 50)
                           : kind >= kThousand        ? bench::ContactsFile(1000, 0)
                                                      : "";
  if (kind != kNoFile) dir.Write("zeb.dat", file);
  long flushes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (kind == kNoFile) dir.Remove("zeb.dat");
    if (kind == kThousandCompacted) dir.Write("zeb.dat", file);
    if (kind == kThousandNewBackup) dir.Write("zeb.bak", "last run's backup");
    platform::HeadlessPlatform hp;
    hp.Install(dir.path());
    ResetProgramState();
    hp.keyboard.Push(" ");  // ends the title screen (or is refused by the main menu)
    hp.keyboard.Push("\x1b");
    hp.keyboard.Push("y");
    state.ResumeTiming();
    benchmark::DoNotOptimize(RunProgram({"x"}));
    state.PauseTiming();
    flushes += hp.console.flushes;
    if (recordCount != (kind >= kThousand ? 1000 : 0)) state.SkipWithError("wrong count");
    state.ResumeTiming();
  }
  state.counters["flushes"] =
      benchmark::Counter(static_cast<double>(flushes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Startup)
    ->ArgName("kind")
    ->Arg(kNoFile)
    ->Arg(kEmptyFile)
    ->Arg(kThousand)
    ->Arg(kThousandNewBackup)
    ->Arg(kThousandCompacted)
    ->Unit(benchmark::kMillisecond);

// The start-up scan with its sort, alone.
void BM_ScanAndSort(benchmark::State& state) {
  DataBenchDir dir;
  dir.Write("zeb.dat", bench::ContactsFile(static_cast<int>(state.range(0)), 0));
  platform::HeadlessPlatform hp;
  hp.Install(dir.path());
  ResetProgramState();
  SetDefaultColors();
  for (auto _ : state) ScanDataFile();
  state.counters["records"] = static_cast<double>(recordCount);
}
BENCHMARK(BM_ScanAndSort)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);

// The sort of 1000 entries in no order, with its box and counters, and the
// flushes it asks of the terminal.
void BM_SortNameIndex(benchmark::State& state) {
  DataBenchDir dir;
  dir.Write("zeb.dat", bench::ContactsFile(1000, 0));
  platform::HeadlessPlatform hp;
  ScanAsAtStart(hp, dir);
  std::vector<std::string> unsorted(nameIndex.begin(), nameIndex.end());
  std::shuffle(unsorted.begin() + 1, unsorted.begin() + 1 + recordCount, std::mt19937(7));
  long flushes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::copy(unsorted.begin(), unsorted.end(), nameIndex.begin());
    hp.console.flushes = 0;
    state.ResumeTiming();
    SortNameIndex();
    flushes += hp.console.flushes;
  }
  state.counters["flushes"] =
      benchmark::Counter(static_cast<double>(flushes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SortNameIndex)->Unit(benchmark::kMillisecond);

// The record picker on 1000 contacts: opened and left with Esc (range 0), or
// paged through to the end of its 50 pages with the space bar (range 1).
void BM_Picker(benchmark::State& state) {
  const bool paging = state.range(0) == 1;
  DataBenchDir dir;
  dir.Write("zeb.dat", bench::ContactsFile(1000, 0));
  platform::HeadlessPlatform hp;
  ScanAsAtStart(hp, dir);
  for (auto _ : state) {
    state.PauseTiming();
    if (paging) {
      for (int page = 1; page <= 50; ++page) hp.keyboard.Push(" ");
    } else {
      hp.keyboard.Push("\x1b");
    }
    textLines[1] = "Type LETTER of Record to Edit or Select with Arrow and Press ENTER";
    state.ResumeTiming();
    PickRecord();
    state.PauseTiming();
    if (paging ? pickerPage != 50 : !formAbandoned) state.SkipWithError("picker");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Picker)->ArgName("paging")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Deleting and undoing on 1000 contacts, half of them in Shelbyville:
// one record deleted by its letter (range 0), the 500 of Shelbyville deleted
// by the city filter (range 1), or undo (range 2), each with its screens and
// the rewrite of zeb.dat beside the old file. Before each run the file, the
// index and the counters are put back as the start-up scan left them.
enum DeleteKind { kDeleteOne, kDeleteByFilter, kUndo };

void BM_DeleteAndUndo(benchmark::State& state) {
  const auto kind = static_cast<DeleteKind>(state.range(0));
  DataBenchDir dir;
  const std::string file = bench::ContactsFile(1000, 0);
  dir.Write("zeb.dat", file);
  platform::HeadlessPlatform hp;
  ScanAsAtStart(hp, dir);
  const auto scanned = nameIndex;
  const int wanted = kind == kDeleteOne ? 999 : kind == kDeleteByFilter ? 500 : 1000;
  for (auto _ : state) {
    state.PauseTiming();
    dir.Write("zeb.dat", file);
    nameIndex = scanned;
    recordCount = 1000;
    dataFileEmpty = false;
    ResetFilterState();
    if (kind == kDeleteByFilter) {
      filterCity = "Shelbyville";
      filterSummary = BuildFilterSummary();
    }
    hp.keyboard.Type(kind == kDeleteOne ? "a " : kind == kDeleteByFilter ? "*y " : "y ");
    state.ResumeTiming();
    if (kind == kUndo) {
      UndoChanges();
    } else {
      DeleteRecords();
    }
    state.PauseTiming();
    if (recordCount != wanted || hp.keyboard.Pending() != 0) state.SkipWithError("wrong count");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DeleteAndUndo)
    ->ArgName("kind")
    ->Arg(kDeleteOne)
    ->Arg(kDeleteByFilter)
    ->Arg(kUndo)
    ->Unit(benchmark::kMillisecond);

}  // namespace
