// What exchanging 1000 contacts costs: the export to vCard and to CSV and the
// import of 1000 vCards into an empty directory, inside the process (CPU
// time) and as whole runs of the program, process start included, beside a
// run that only prints the version; and BM_BesideAbook, the same runs and
// the query side by side with abook's own on the same 1000 contacts.
// TELLARA_BENCH_PROGRAM=/path/to/tellara runs that binary (an installed
// release build, say) in place of this build's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/program_reset.h"
#include "bench_data.h"
#include "data/data_file.h"
#include "data/record.h"
#include "exchange/exchange.h"
#include "exchange/vcard_contacts.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "temp_dir.h"

extern char** environ;

using namespace tellara;

namespace {

constexpr int kContacts = 1000;

// The TELLARA binary the whole runs start: TELLARA_BENCH_PROGRAM (an
// installed release build, say), or this build's.
const char* Program() {
  const char* program = std::getenv("TELLARA_BENCH_PROGRAM");
  return program != nullptr ? program : TELLARA_BINARY;
}

// 1000 contacts with what a filled address book holds.
std::vector<ContactRecord> Contacts() {
  return bench::FilledContacts(kContacts);
}

// A directory holding zeb.dat with the 1000 contacts and their vCards.
struct ExchangeDir : tellara::testing::TempDir {
  ExchangeDir() : TempDir("tellara-exchange-bench") {
    Write("zeb.dat", bench::FileOf(Contacts()));
    Write("contacts.vcf", ContactsToVcard(Contacts()));
  }
};

// The program's state in `dir`, as the command-line modes have it.
void Install(platform::HeadlessPlatform& hp, const std::string& dir) {
  hp.Install(dir);
  ResetProgramState();
}

void BM_Export(benchmark::State& state) {
  const ExportFormat format = state.range(0) == 0 ? ExportFormat::vcard : ExportFormat::csv;
  ExchangeDir dir;
  platform::HeadlessPlatform hp;
  Install(hp, dir.path());
  size_t bytes = 0;
  for (auto _ : state) {
    const ExchangeOutcome outcome = ExportContacts(format, "");
    bytes = outcome.out.size();
    benchmark::DoNotOptimize(outcome.out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetLabel(format == ExportFormat::vcard ? "vCard, 1000 records" : "CSV, 1000 records");
}
BENCHMARK(BM_Export)->ArgName("csv")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The import of the 1000 vCards into a directory without zeb.dat; the new
// zeb.dat is flushed to the disk, which the real time shows and the CPU
// time does not.
void BM_ImportVcards(benchmark::State& state) {
  ExchangeDir dir;
  platform::HeadlessPlatform hp;
  Install(hp, dir.path());
  for (auto _ : state) {
    state.PauseTiming();
    platform::DeleteFile("zeb.dat");
    state.ResumeTiming();
    const ExchangeOutcome outcome = ImportContacts("contacts.vcf", false);
    if (outcome.status != 0) state.SkipWithError(outcome.error.c_str());
  }
  state.SetLabel("1000 vCards into an empty directory");
}
BENCHMARK(BM_ImportVcards)->Unit(benchmark::kMillisecond);

// Reading and mapping the cards alone, without the files.
void BM_ReadVcards(benchmark::State& state) {
  const std::string cards = ContactsToVcard(Contacts());
  for (auto _ : state) {
    const ContactsRead read = ReadContacts(cards);
    benchmark::DoNotOptimize(read.contacts.data());
  }
}
BENCHMARK(BM_ReadVcards)->Unit(benchmark::kMillisecond);

// One whole run of the program in `dir` (its TELLARA directory, by
// TELLARA_DIR=.) with `args`, its standard output thrown away; false when it
// could not be started or did not end with 0.
bool RunProgram(const std::string& dir, const std::vector<std::string>& args) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  std::vector<char*> argv = {const_cast<char*>(Program())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> env = {const_cast<char*>("TELLARA_DIR=.")};
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::string(*e).rfind("TELLARA_DIR=", 0) != 0) env.push_back(*e);
  }
  env.push_back(nullptr);
  pid_t pid = 0;
  const int started = posix_spawn(&pid, Program(), &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Whole runs, process start included: 0 --version (the start alone),
// 1 --export vcard, 2 --export csv, 3 --import of the 1000 vCards into a
// directory without zeb.dat.
void BM_WholeRun(benchmark::State& state) {
  const std::vector<std::vector<std::string>> runs = {
      {"--version"}, {"--export", "vcard"}, {"--export", "csv"}, {"--import", "../contacts.vcf"}};
  const std::vector<std::string>& args = runs[static_cast<size_t>(state.range(0))];
  ExchangeDir dir;
  const std::string empty = dir.File("empty");
  ::mkdir(empty.c_str(), 0755);
  const bool importing = args[0] == "--import";
  const std::string where = importing ? empty : dir.path();
  for (auto _ : state) {
    if (importing) {
      state.PauseTiming();
      std::remove((empty + "/zeb.dat").c_str());
      state.ResumeTiming();
    }
    if (!RunProgram(where, args)) state.SkipWithError("the run failed");
  }
  std::string label;
  for (const std::string& a : args) label += (label.empty() ? "" : " ") + a;
  state.SetLabel(label);
}
BENCHMARK(BM_WholeRun)->DenseRange(0, 3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// One whole run of `args` in `dir` with standard output to /dev/null (or
// to `out`): its real time in seconds, below 0 when it did not end with
// status 0.
double Seconds(const std::string& dir, const std::vector<std::string>& args,
               const std::string& out = "/dev/null") {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // abook reads its configuration from the home directory: the bench's own.
  // TELLARA works in the directory it is started in.
  std::vector<std::string> env = {"HOME=" + dir, "PATH=/usr/bin:/bin", "LANG=C.UTF-8",
                                  "TELLARA_DIR=."};
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took.count() : -1;
}

// The peak resident memory of one run in KB, 0 when it failed. wait4's
// ru_maxrss of a child spawned from here would count the pages of this
// process that the child had before its exec, so GNU time, a small
// process, spawns it and reports the ru_maxrss of its wait4.
long PeakKb(const std::string& dir, const std::vector<std::string>& args) {
  const std::string report = dir + "/.peak";
  std::vector<std::string> timed = {"/usr/bin/time", "-f", "%M", "-o", report};
  timed.insert(timed.end(), args.begin(), args.end());
  if (Seconds(dir, timed) < 0) return 0;
  FILE* in = std::fopen(report.c_str(), "r");
  long kb = 0;
  if (in != nullptr) {
    if (std::fscanf(in, "%ld", &kb) != 1) kb = 0;
    std::fclose(in);
  }
  return kb;
}

// The directory of the side-by-side runs: zeb.dat with the 1000 contacts,
// their vCards as TELLARA exports them (with UIDs), and abook's address
// book of the same cards.
struct SideBySideDir : ExchangeDir {
  SideBySideDir() {
    ::mkdir(File("in").c_str(), 0755);
    Seconds(path(), {Program(), "--export", "vcard"}, File("contacts.vcf"));
    Seconds(path(), {"abook", "--convert", "--informat", "vcard", "--infile", "contacts.vcf",
                     "--outformat", "abook", "--outfile", "book"});
  }
};

// One operation as each program does it; `fresh` readies the directory
// before each run (an import goes into a directory without its output).
struct SideBySide {
  const char* label;
  std::vector<std::string> tellara;
  std::vector<std::string> abook;
  bool intoEmpty;  // the run writes: the output of the last one is removed first
  bool fromIn;     // TELLARA runs in the empty folder "in"
};

// BM_BesideAbook/N: runs TELLARA and abook one after the other, in turn
// first, on the same 1000 contacts (0 import of the vCards, 1 export as
// vCard, 2 export as CSV, 3 query); the counters are each program's mean
// time and peak memory and TELLARA's over abook's (time_ratio, rss_ratio).
void BM_BesideAbook(benchmark::State& state) {
  if (std::system("command -v abook >/dev/null && test -x /usr/bin/time") != 0) {
    state.SkipWithError("abook or GNU time is not installed (scripts/deps.sh installs them)");
    return;
  }
  const std::vector<SideBySide> ops = {
      {"import of 1000 vCards",
       {Program(), "--import", "../contacts.vcf"},
       {"abook", "--convert", "--informat", "vcard", "--infile", "contacts.vcf", "--outformat",
        "abook", "--outfile", "imported"},
       true,
       true},
      {"export as vCard",
       {Program(), "--export", "vcard"},
       {"abook", "--convert", "--informat", "abook", "--infile", "book", "--outformat", "vcard"},
       false,
       false},
      {"export as CSV",
       {Program(), "--export", "csv"},
       {"abook", "--convert", "--informat", "abook", "--infile", "book", "--outformat", "csv"},
       false,
       false},
      {"query",
       {Program(), "--query", "smith12"},
       {"abook", "--datafile", "book", "--mutt-query", "smith12"},
       false,
       false},
  };
  const SideBySide& op = ops[static_cast<size_t>(state.range(0))];
  SideBySideDir dir;
  const std::string tellaraDir = op.fromIn ? dir.File("in") : dir.path();
  double tellaraSeconds = 0, abookSeconds = 0;
  long tellaraPeak = 0, abookPeak = 0;
  long runs = 0;
  // Each program's time and, in a run of its own, its peak memory; a run
  // that writes goes into a directory without the last run's output.
  const auto clear = [&] {
    if (!op.intoEmpty) return;
    for (const char* name : {"in/zeb.dat", "in/zeb.uid", "imported"}) {
      std::remove(dir.File(name).c_str());
    }
  };
  const auto tellara = [&] {
    clear();
    return Seconds(tellaraDir, op.tellara);
  };
  const auto abook = [&] {
    clear();
    return Seconds(dir.path(), op.abook);
  };
  for (auto _ : state) {
    // In turn first, so that neither has the warmer caches every time.
    double t = 0, a = 0;
    if (runs % 2 == 0) {
      t = tellara();
      a = abook();
    } else {
      a = abook();
      t = tellara();
    }
    clear();
    const long tPeak = PeakKb(tellaraDir, op.tellara);
    clear();
    const long aPeak = PeakKb(dir.path(), op.abook);
    if (t < 0 || a < 0 || tPeak == 0 || aPeak == 0) {
      state.SkipWithError(t < 0 || tPeak == 0 ? "TELLARA's run failed" : "abook's run failed");
      return;
    }
    tellaraSeconds += t;
    abookSeconds += a;
    tellaraPeak = std::max(tellaraPeak, tPeak);
    abookPeak = std::max(abookPeak, aPeak);
    ++runs;
  }
  state.counters["tellara_ms"] = tellaraSeconds / runs * 1000;
  state.counters["abook_ms"] = abookSeconds / runs * 1000;
  state.counters["time_ratio"] = tellaraSeconds / abookSeconds;
  state.counters["tellara_kb"] = static_cast<double>(tellaraPeak);
  state.counters["abook_kb"] = static_cast<double>(abookPeak);
  state.counters["rss_ratio"] = static_cast<double>(tellaraPeak) / static_cast<double>(abookPeak);
  state.SetLabel(op.label);
}
BENCHMARK(BM_BesideAbook)->DenseRange(0, 3)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace
