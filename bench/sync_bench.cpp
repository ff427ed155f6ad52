// What a sync of 1000 contacts with a vdir costs TELLARA (CPU time; the
// real time adds the disk's flushes): a sync with nothing to do, one with
// 10 contacts changed on each side, and the first sync of 1000 contacts,
// with an empty vdir (1000 cards written) and with a vdir that holds the
// same contacts as a server hands them back (1000 cards read and paired).
// vdirsyncer's and the server's part is theirs and is not in these figures.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/program_reset.h"
#include "data/data_file.h"
#include "data/record.h"
#include "exchange/sync.h"
#include "platform/headless.h"
#include "temp_dir.h"

using namespace tellara;

namespace {

constexpr int kContacts = 1000;
constexpr int kChangedEachSide = 10;

// 1000 contacts with what a filled address book holds.
std::vector<ContactRecord> Contacts() {
  const char* lasts[] = {"Smith",
                         "M\x81ller",
                         "van Dyke",
                         "O'Hara",
                         "Garc\xA1"
                         "a",
                         "Lee"};
  std::vector<ContactRecord> records;
  for (int i = 0; i < kContacts; ++i) {
    ContactRecord r;
    const std::string n = std::to_string(i);
    r.Set(Field::lastName, std::string(lasts[i % 6]) + n);
    r.Set(Field::firstMiddle, "First " + n);
    r.Set(Field::birthMonth, "0" + std::to_string(1 + i % 9));
    r.Set(Field::birthDay, "1" + std::to_string(i % 10));
    r.Set(Field::birthYear, std::to_string(1940 + i % 60));
    r.Set(Field::company, "Acme Widgets, Inc.");
    r.Set(Field::homeStreet1, n + " Main Street");
    r.Set(Field::homeCity, i % 2 == 0 ? "Springfield" : "K\x94ln");
    r.Set(Field::homeState, "GA");
    r.Set(Field::homeZip, "30303");
    r.Set(Field::homePhone, "(404) 555-" + n);
    r.Set(Field::homeEmailOther, "first" + n + "@example.com");
    r.Set(Field::spouseName, "Partner " + n);
    r.Set(Field::remarks, "met at the conference; likes tea, not coffee");
    records.push_back(r);
  }
  return records;
}

std::string FileOf(const std::vector<ContactRecord>& records) {
  std::string bytes;
  for (const ContactRecord& r : records) bytes += r.bytes;
  return bytes;
}

// A TELLARA directory with the 1000 contacts and a vdir beside zeb.dat.
struct SyncDir : tellara::testing::TempDir {
  SyncDir() : TempDir("tellara-sync-bench") {
    std::filesystem::create_directory(vdir());
    hp.Install(path());
    ResetProgramState();
    Write("zeb.dat", FileOf(Contacts()));
  }
  std::string vdir() const { return File("vdir"); }
  void Sync() const {
    const SyncOutcome outcome = SyncWithVdir(vdir());
    if (outcome.status != 0) throw std::runtime_error(outcome.error);
  }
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
  for (auto _ : state) dir.Sync();
  state.SetLabel("1000 contacts in step");
}
BENCHMARK(BM_SyncNothingChanged)->Unit(benchmark::kMillisecond);

void BM_SyncTenChangedOnEachSide(benchmark::State& state) {
  SyncDir dir;
  dir.Sync();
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
    dir.Write("zeb.dat", FileOf(records));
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
  state.SetLabel("1000 cards written");
}
BENCHMARK(BM_FirstSyncIntoAnEmptyVdir)->Unit(benchmark::kMillisecond);

void BM_FirstSyncWithTheSameContacts(benchmark::State& state) {
  SyncDir dir;
  dir.Sync();
  dir.CardsWithLineFeeds();
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(dir.File("zeb.syn"));
    state.ResumeTiming();
    dir.Sync();
  }
  state.SetLabel("1000 cards read and paired with 1000 records by their values");
}
BENCHMARK(BM_FirstSyncWithTheSameContacts)->Unit(benchmark::kMillisecond);

}  // namespace
