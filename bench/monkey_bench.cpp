// Random keys through the whole program, as the monkey test feeds them: keys
// per second on a file that starts with 1000 contacts.
#include <benchmark/benchmark.h>

#include "app/monkey.h"
#include "temp_dir.h"

namespace {

void BM_MonkeyKeys(benchmark::State& state) {
  const long keys = state.range(0);
  unsigned seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    tellara::testing::TempDir dir("tellara-bench");
    tellara::testing::CopySupportFiles(dir);
    tellara::testing::WriteMonkeyFiles(dir.path());
    state.ResumeTiming();
    const auto run = tellara::testing::RunMonkey(dir.path(), seed++, keys);
    if (run.keys != keys || !run.errorBox.empty()) {
      state.SkipWithError("the program did not read every key, or reported a failure");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * keys);
}
BENCHMARK(BM_MonkeyKeys)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
