// Random keys through the whole program: 200,000 keys from a seeded
// generator (the same keys every run) on a file of 1000 contacts, then the
// files must be sound. TELLARA_MONKEY_KEYS and TELLARA_MONKEY_SEED choose
// another count or seed.
#include "app/monkey.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/options_file.h"
#include "data/data_file.h"
#include "data/record.h"
#include "test_support.h"

namespace tellara::testing {
namespace {

// The sanitizer build reads keys several times slower: there fewer keys keep
// the test to seconds.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kKeys = 50000;
#else
constexpr long kKeys = 200000;
#endif

long FromEnvironment(const char* name, long otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::strtol(value, nullptr, 10) : otherwise;
}

int LiveIn(const std::string& data) {
  int live = 0;
  ContactRecord record;
  for (size_t at = 0; at + kRecordLength <= data.size(); at += kRecordLength) {
    record.bytes.assign(data, at, kRecordLength);
    live += record.IsDeleted() ? 0 : 1;
  }
  return live;
}

class MonkeyTest : public ScenarioTest {};

TEST_F(MonkeyTest, RandomKeysLeaveSoundFiles) {
  const long count = FromEnvironment("TELLARA_MONKEY_KEYS", kKeys);
  const auto seed = static_cast<unsigned>(FromEnvironment("TELLARA_MONKEY_SEED", 20261221));
  WriteMonkeyFiles(dir.path());
  const MonkeyRun run = RunMonkey(dir.path(), seed, count);
  std::printf(
      "[ monkey   ] %ld keys from seed %u, %d starts of the program, %d contacts at the end\n",
      run.keys, seed, run.starts, LiveIn(dir.Read("zeb.dat")));
  EXPECT_EQ(run.keys, count);
  EXPECT_EQ(run.errorBox, "") << "a failure was reported";

  // The files: whole records, the options in their 91 lines, nothing half
  // written, and a start that finds every live record.
  const std::string data = dir.Read("zeb.dat");
  EXPECT_EQ(data.size() % kRecordLength, 0u);
  EXPECT_EQ(dir.Read("zeb.bak").size() % kRecordLength, 0u);
  const std::string options = dir.Read("zeb.cfg");
  EXPECT_EQ(std::count(options.begin(), options.end(), '\n'), 91);
  EXPECT_EQ(NewFilesLeft(dir), std::set<std::string>{});
  const int live = LiveIn(data);
  FreshCase();
  LoadOptions();
  ScanDataFile();
  EXPECT_EQ(recordCount, live);
  EXPECT_LE(recordCount, 1000);
}

}  // namespace
}  // namespace tellara::testing
