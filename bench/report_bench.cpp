// What the reports cost on a full data file of 1000 contacts: the complete
// report, each list, the mailing labels and the note cards, to a text file
// and to the (headless) printer, from the menu choice to the closing message.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/program_reset.h"
#include "core/settings.h"
#include "data/data_file.h"
#include "data/record.h"
#include "platform/headless.h"
#include "reports/complete_report.h"
#include "reports/labels_cards.h"
#include "reports/list_reports.h"
#include "reports/report_run.h"
#include "temp_dir.h"

using namespace tellara;

namespace {

// 1000 contacts with every kind of field filled: names, both addresses,
// phones, e-mail, the family with their birthdays, remarks.
std::string ThousandContacts() {
  std::string file;
  for (int i = 1; i <= 1000; ++i) {
    const std::string n = std::to_string(i);
    ContactRecord r;
    r.Set(Field::title, "Dr.");
    r.Set(Field::firstMiddle, "First Middle " + n);
    r.Set(Field::lastName, "Lastname" + n);
    r.Set(Field::who, "colleague");
    r.Set(Field::birthMonth, "0" + std::to_string(1 + i % 9));
    r.Set(Field::birthDay, "12");
    r.Set(Field::birthYear, "1970");
    r.Set(Field::annivMonth, "06");
    r.Set(Field::annivDay, "08");
    r.Set(Field::company, "Company " + n);
    r.Set(Field::homeStreet1, n + " Main Street");
    r.Set(Field::homeStreet2, "Apartment " + n);
    r.Set(Field::homeCity, "Springfield");
    r.Set(Field::homeState, "IL");
    r.Set(Field::homeZip, "62704");
    r.Set(Field::homePhone, "217-555-0100");
    r.Set(Field::homeEmailOther, "first" + n + "@example.org");
    r.Set(Field::workStreet1, n + " Office Park");
    r.Set(Field::workCity, "Chicago");
    r.Set(Field::workState, "IL");
    r.Set(Field::workZip, "60601");
    r.Set(Field::workPhone, "312-555-0100");
    r.Set(Field::workFax, "312-555-0199");
    r.Set(Field::spouseName, "Spouse " + n);
    r.Set(Field::spouseBirthMonth, "03");
    r.Set(Field::spouseBirthDay, "04");
    r.Set(Field::other1Name, "Child " + n);
    r.Set(Field::other1BirthMonth, "11");
    r.Set(Field::other1BirthDay, "30");
    r.Set(Field::other1BirthYear, "2001");
    r.Set(Field::remarks, "Met at the conference of " + n);
    r.Set(Field::codes, "AB");
    file += r.bytes;
  }
  return file;
}

// The reports by kind, as the menus call them.
struct Report {
  ReportKind kind;
  void (*toFile)();
  void (*toPrinter)();
};
const Report kReports[] = {
    {ReportKind::Complete, WriteCompleteRecordsToFile, PrintCompleteRecords},
    {ReportKind::Address, WriteListReportToFile, PrintListReport},
    {ReportKind::Phone, WriteListReportToFile, PrintListReport},
    {ReportKind::Dates, WriteListReportToFile, PrintListReport},
    {ReportKind::Labels, WriteListReportToFile, PrintLabelsOrCards},
    {ReportKind::Rolodex, WriteListReportToFile, PrintLabelsOrCards},
};

// A TELLARA directory with the support files and the 1000 contacts, scanned,
// on the headless platform; the options are the first-run defaults.
struct ReportBench {
  tellara::testing::TempDir dir{"tellara-report-bench"};
  platform::HeadlessPlatform hp;
  ReportBench() {
    tellara::testing::CopySupportFiles(dir);
    dir.Write("zeb.dat", ThousandContacts());
    hp.Install(dir.path());
    ResetProgramState();
    SetDefaultOptions();
    ScanDataFile();
    // Keys queued for the prompts and the closing message are not taken by
    // the look for Esc before each record.
    hp.keyboard.typeAhead = false;
  }
};

// To a text file: the offered name accepted with Enter, then the closing
// message ended by a key. The file of the iteration before is removed
// outside the timing, so that no overwrite question comes.
void BM_ReportToTextFile(benchmark::State& state) {
  const Report& report = kReports[state.range(0)];
  ReportBench bench;
  const std::string file = std::string(ReportKindName(report.kind)) + ".TXT";
  bench.hp.console.flushes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(bench.dir.File(file));
    reportKind = report.kind;
    bench.hp.keyboard.Type("\r\rx");
    state.ResumeTiming();
    report.toFile();
    state.PauseTiming();
    if (entryCount == 0 || !bench.dir.Exists(file)) state.SkipWithError("no report written");
    state.ResumeTiming();
  }
  state.SetLabel(ReportKindName(report.kind));
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(bench.dir.File(file)));
  state.counters["flushes"] = benchmark::Counter(static_cast<double>(bench.hp.console.flushes),
                                                 benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ReportToTextFile)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// To the printer: Y to "Begin printing"; the bytes kept by the headless
// printer are dropped outside the timing.
void BM_ReportToPrinter(benchmark::State& state) {
  const Report& report = kReports[state.range(0)];
  ReportBench bench;
  size_t bytes = 0;
  bench.hp.console.flushes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench.hp.printer = platform::HeadlessPrinter{};
    reportKind = report.kind;
    bench.hp.keyboard.Type("y");
    state.ResumeTiming();
    report.toPrinter();
    state.PauseTiming();
    bytes = bench.hp.printer.output.size();
    if (entryCount == 0 || bench.hp.printer.jobs.size() != 1) state.SkipWithError("not printed");
    state.ResumeTiming();
  }
  state.SetLabel(ReportKindName(report.kind));
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["flushes"] = benchmark::Counter(static_cast<double>(bench.hp.console.flushes),
                                                 benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ReportToPrinter)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace
