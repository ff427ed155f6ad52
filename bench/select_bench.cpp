// What selection costs on a full file: the important-date check over 1000
// contacts with all four kinds on and six dates each, to its first page, and
// the filter test over 1000 contacts, in memory and read from zeb.dat.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/program_reset.h"
#include "core/settings.h"
#include "data/data_file.h"
#include "data/filters.h"
#include "data/record.h"
#include "platform/headless.h"
#include "screen/frame.h"
#include "select/date_check.h"
#include "temp_dir.h"

using namespace tellara;

namespace {

// 1000 contacts with all six dates. `spread`: the dates fall all through the
// year, so that the first page fills within the first records; otherwise
// only the last contact's dates fall within the windows, so that the whole
// file is read before anything is shown.
std::vector<ContactRecord> Contacts(bool spread) {
  std::vector<ContactRecord> records;
  for (int i = 0; i < 1000; ++i) {
    ContactRecord record;
    record.Set(Field::firstMiddle, "First " + std::to_string(i));
    record.Set(Field::lastName, "Last" + std::to_string(i));
    record.Set(Field::spouseName, "Spouse");
    record.Set(Field::other1Name, "Kid One");
    record.Set(Field::other2Name, "Kid Two");
    record.Set(Field::other3Name, "Kid Three");
    record.Set(Field::homeCity, i % 10 == 0 ? "Macon" : "Atlanta");
    record.Set(Field::homeState, "GA");
    record.Set(Field::homeZip, "31201");
    record.Set(Field::codes, i % 3 == 0 ? "VIP" : "X");
    for (size_t d = 0; d < kRecordDates.size(); ++d) {
      const int dayOfYear = spread ? (i * 7 + static_cast<int>(d) * 61) % 360 : 150;
      const int month = i == 999 && !spread ? 12 : dayOfYear / 30 + 1;
      const int day = i == 999 && !spread ? 21 : dayOfYear % 28 + 1;
      char mm[3], dd[3];
      std::snprintf(mm, sizeof mm, "%02d", month);
      std::snprintf(dd, sizeof dd, "%02d", day);
      record.Set(kRecordDates[d].month, mm);
      record.Set(kRecordDates[d].day, dd);
      record.Set(kRecordDates[d].year, std::to_string(1940 + i % 70));
    }
    records.push_back(record);
  }
  return records;
}

// The headless platform in a directory holding `records` as zeb.dat, with
// the counters the start-up scan would leave.
struct SelectBench {
  explicit SelectBench(const std::vector<ContactRecord>& records) {
    std::string bytes;
    for (const auto& r : records) bytes += r.bytes;
    dir.Write("zeb.dat", bytes);
    hp.Install(dir.path());
    ResetProgramState();
    SetDefaultOptions();
    recordCount = static_cast<int>(records.size());
    dataFileEmpty = recordCount == 0;
  }
  ~SelectBench() { platform::current = platform::Platform{}; }
  tellara::testing::TempDir dir{"tellara-select-bench"};
  platform::HeadlessPlatform hp;
};

// From the call to the first page on the screen (and Esc to leave it), with
// the flushes of the terminal it asks for.
void BM_DateCheckToFirstPage(benchmark::State& state) {
  const bool spread = state.range(0) == 1;
  SelectBench bench(Contacts(spread));
  checkBirthday = checkAnniversary = checkSpouseBirthday = checkOthersBirthdays = "X";
  checkDaysAhead = "30";
  checkDaysPast = "14";
  long flushes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench.hp.keyboard.Push("\x1b");
    bench.hp.console.flushes = 0;
    state.ResumeTiming();
    RunDateCheck();
    state.PauseTiming();
    flushes += bench.hp.console.flushes;
    const bool fullPage = bench.hp.console.RowText(22, 1, 1) != " ";
    if (fullPage != spread) state.SkipWithError("not the page expected");
    state.ResumeTiming();
  }
  state.counters["flushes"] =
      benchmark::Counter(static_cast<double>(flushes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DateCheckToFirstPage)
    ->ArgName("spread")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// The filter test of 1000 contacts with all four filters on: the records in
// memory (source 0), or each read from zeb.dat as the passes ask it (source
// 1); and, to compare, the 1000 reads alone without the test (source 2).
void BM_FilterTest(benchmark::State& state) {
  const int source = static_cast<int>(state.range(0));
  const std::vector<ContactRecord> records = Contacts(true);
  SelectBench bench(records);
  filterCity = "macon";
  filterState = "GA";
  filterZip = "312";
  filterCodes = "PV";
  filterSummary = BuildFilterSummary();
  DataFileOpen open;
  int passed = 0;
  for (auto _ : state) {
    passed = 0;
    for (int n = 1; n <= 1000; ++n) {
      if (source == 0) passed += RecordMatchesFilters(records[n - 1]);
      if (source == 1) passed += recordPassesFilters(n);
      if (source == 2) passed += ReadRecord(n).bytes[0] == ' ';
    }
    benchmark::DoNotOptimize(passed);
  }
  if (passed != (source == 2 ? 1000 : 34)) state.SkipWithError("wrong count");
  state.counters["passed"] = passed;
}
BENCHMARK(BM_FilterTest)->ArgName("source")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
