// Crash safety of deleting and undoing: a child process deletes one record,
// then a filtered group, then undoes, over and over, on a real directory,
// and is killed at a random instant. After every kill zeb.dat must be one of
// the files the cycle passes through, whole, zeb.bak and the other files
// untouched, and the next start must find every record of that file.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/settings.h"
#include "data/data_test_support.h"
#include "data/delete_records.h"
#include "data/filters.h"
#include "data/undo.h"
#include "screen/frame.h"

namespace tellara::testing {
namespace {

constexpr int kRecords = 200;
constexpr int kKills = 60;
// The kills fall anywhere in the first few cycles of the child's work.
constexpr int kLongestDelayUs = 40000;

class CrashSafetyTest : public ContactsTest {
 protected:
  // The child: starts as the program does, tells the parent it is ready,
  // then runs the cycle until it is killed. It never returns.
  [[noreturn]] void RunCycles(int readyFd) {
    try {
      soundSetting = "OFF";
      ScanDataFile();
      const char ready = 'r';
      if (::write(readyFd, &ready, 1) != 1) ::_exit(4);
      for (;;) {
        Type("a ");  // the first record in name order
        DeleteRecords();
        filterCity = "Paris";
        filterSummary = BuildFilterSummary();
        Type("*y ");
        DeleteRecords();
        ResetFilterState();
        Type("y ");
        UndoChanges();
      }
    } catch (...) {
      ::_exit(3);
    }
  }
};

TEST_F(CrashSafetyTest, AKilledDeletionOrUndoLeavesTheOldOrTheNewFile) {
  // Every third record lives in Paris; Aaron, first in name order, does not.
  std::vector<ContactRecord> records = Numbered(kRecords);
  for (int i = 0; i < kRecords; i += 3)
    records[static_cast<size_t>(i)].Set(Field::homeCity, "Paris");
  records[1] = Contact("Aaron", "First");
  const std::string start = FileOf(records);
  std::vector<ContactRecord> afterOne = records;
  afterOne.erase(afterOne.begin() + 1);
  std::vector<ContactRecord> afterGroup;
  for (const auto& r : afterOne) {
    if (r.Get(Field::homeCity) != "Paris") afterGroup.push_back(r);
  }
  // The files the cycle passes through, and the records each one holds.
  const std::map<std::string, int> allowed = {
      {start, kRecords},
      {FileOf(afterOne), kRecords - 1},
      {FileOf(afterGroup), static_cast<int>(afterGroup.size())},
  };

  std::mt19937 random(20261221);
  std::uniform_int_distribution<int> delayUs(0, kLongestDelayUs);
  std::set<std::string> seen;
  std::set<std::string> names;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    FreshCase();
    dir.Write("zeb.dat", start);
    dir.Write("zeb.bak", start);
    if (names.empty()) {
      names = dir.Names();
      names.insert("zeb.uid");  // the contacts' UIDs, which the first deletion writes
    }

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      RunCycles(ready[1]);
    }
    ::close(ready[1]);
    char byte = 0;
    const bool started = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    if (started) std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(started) << "the child did not start";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child failed by itself, status " << status;

    const std::string file = dir.Read("zeb.dat");
    const auto found = allowed.find(file);
    ASSERT_NE(found, allowed.end())
        << "zeb.dat is none of the files of the cycle: " << file.size() << " bytes";
    seen.insert(file);
    EXPECT_EQ(dir.Read("zeb.bak"), start);
    for (const auto& name : dir.Names()) {
      EXPECT_TRUE(names.count(name) == 1 || name.rfind(".zeb.dat.tellara-", 0) == 0 ||
                  name.rfind(".zeb.uid.tellara-", 0) == 0)
          << name;
    }
    for (const auto& name : names) EXPECT_TRUE(dir.Exists(name) || name == "zeb.uid") << name;

    // The next start finds every record of the file.
    ScanDataFile();
    EXPECT_EQ(recordCount, found->second);
  }
  EXPECT_GE(seen.size(), 2u) << "the kills all fell at the same point of the cycle";
}

}  // namespace
}  // namespace tellara::testing
