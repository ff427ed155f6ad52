#include "reports/report_run.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/dates.h"
#include "core/sounds.h"
#include "data/data_file.h"
#include "data/filters.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "reports/page_layout.h"
#include "reports/report_prompts.h"
#include "reports/report_sink.h"
#include "screen/form_screen.h"
#include "screen/frame.h"
#include "screen/messages.h"
#include "screen/screen_io.h"

namespace tellara {

// The program-wide values reports/report_run.h declares.
std::string textFileName;
std::string reportDate;

namespace {

constexpr int kRuleWidth = 76;  // the width of a report: its rules and centred lines
// A run reads the data file this many records at a time.
constexpr int kRecordsPerRead = 64;

// Today's date written out, as the heading and the page headers show it.
std::string TodayWrittenOut() {
  return LongDate(platform::current.clock->Today());
}

// The column a text of `length` is centred at within the report's width.
int CentredIn(int length) {
  return (kRuleWidth - length) / 2;
}

// The heading of a text file: the title and the date, each centred, an empty
// line and a double rule.
void WriteHeading(ReportSink& sink, const std::string& title) {
  const int titleCol = CentredIn(static_cast<int>(title.size()));
  const int dateCol = CentredIn(static_cast<int>(reportDate.size()));
  sink.Place(titleCol, titleCol);
  sink.Write(title);
  sink.Place(dateCol, dateCol);
  sink.Write(reportDate);
  sink.EndLine();
  sink.EndLine();
  sink.Rule();
}

// The run's look at the keyboard before each record: whether Esc is there.
bool EscPressed() {
  const auto key = platform::ReadKeyWithin(0);
  return key && *key == keys::Ordinary(keys::kEsc);
}

void ShowNoMatch() {
  ShowNoMatchMessage(" No Records Match the Selected Filters ");
}

}  // namespace

bool VisitReportRecords(const ReportGenerator& report, ReportSink& sink,
                        const std::function<void()>& afterEntries) {
  std::vector<ContactRecord> block;  // records first to first + size - 1, read ahead
  int first = 1;
  for (int r = 1; r <= recordCount; ++r) {
    if (EscPressed()) return false;
    UpdateReportProgress(r, recordCount);
    if (r >= first + static_cast<int>(block.size())) {
      first = r;
      block = ReadRecords(r, std::min(kRecordsPerRead, recordCount - r + 1));
    }
    const ContactRecord& record = block[static_cast<size_t>(r - first)];
    if (FiltersActive() && !RecordMatchesFilters(record)) continue;
    reportRecord = r;
    report.writeEntries(record, sink);
    if (abortFlag) return false;
    if (afterEntries) afterEntries();
  }
  // Looks at the keyboard bring the terminal up to date only now and then;
  // the finished bar is always shown.
  platform::Screen().Flush();
  return true;
}

void WriteReportToFile(const ReportGenerator& report) {
  abortFlag = false;
  formFieldsReady = false;
  if (!AskTextFileName()) return;
  bool finished;
  {
    DataFileOpen open;
    TextFileSink sink(textFileName);
    if (report.title != nullptr) WriteHeading(sink, *report.title);
    UseRole(Role::WorkSpace);
    ClearScreen();
    ShowAbortHint(18);
    ShowProgressBox(" Creating Text File . . . ");
    entryCount = 0;
    finished = VisitReportRecords(report, sink);
    if (finished && report.closingRule) sink.Rule();
    sink.Finish();
  }
  if (!finished) {
    abortFlag = true;
    ShowFullScreenMessage(" ***  Process Aborted by User  *** ");
    return;
  }
  UseRole(Role::WorkSpace);
  ClearScreen();
  if (entryCount == 0) {
    ShowNoMatch();
    return;
  }
  PlayDoneSound();
  ShowMessage(" Text File Created as " + textFileName + " ", 10);
  WaitForAnyKey(18);
}

void ShowPrintingProgress() {
  ShowAbortHint(18);
  ShowProgressBox(" Printing . . . ");
}

void RunOnPaper(const platform::PageFormat& format,
                const std::function<bool(PrinterSink&)>& print) {
  if (!AskToBeginPrinting()) return;
  UseRole(Role::WorkSpace);
  ClearScreen();
  reportDate = TodayWrittenOut();
  bool finished;
  {
    ShowPrintingProgress();
    PrinterSink sink(format);
    entryCount = 0;
    finished = print(sink);
  }
  if (!finished) {
    abortFlag = true;
    ShowFullScreenMessage(" ***  Printing Aborted by User  *** ");
    return;
  }
  if (entryCount == 0) {
    ShowNoMatch();
    return;
  }
  PlayDoneSound();
}

void PrintReport(const ReportGenerator& report) {
  RunOnPaper(kReportPageFormat, [&report](PrinterSink& sink) {
    // The title from its setting, read after the prompt.
    const std::string title = report.title != nullptr ? *report.title : "";
    pageNumber = 1;
    // A page is begun, with its header, by the first entry printed on it:
    // records that follow a full page without printing anything leave no
    // page holding a header alone.
    sink.BeginPagesWith([&] { PrintPageHeader(sink, title); });
    bool finished;
    {
      DataFileOpen open;
      finished = VisitReportRecords(report, sink, [&] {
        if (sink.PageBegun() && report.pageFull()) ClosePrintedPage(sink);
      });
    }
    if (finished && sink.PageBegun()) ClosePrintedPage(sink);
    // Also after Esc what was written prints.
    sink.Finish();
    return finished;
  });
}

void PrintPageHeader(ReportSink& sink, const std::string& title) {
  sink.EmptyLines(printTopMargin);
  if (pageNumber == 1) {
    sink.Place(1 + CentredIn(static_cast<int>(title.size())));
    sink.Write(title);
    sink.Place(1 + CentredIn(static_cast<int>(reportDate.size())));
    sink.Write(reportDate);
  } else {
    char page[16];
    std::snprintf(page, sizeof page, "Page %3d", pageNumber);
    sink.Place(1);
    sink.Write(reportDate);
    sink.Place(69);
    sink.Write(page);
  }
  sink.EndLine();
  sink.EndLine();
  sink.Rule();
  pageLinesUsed = printTopMargin + 3;
  pageRecords = 0;
}

void ClosePrintedPage(ReportSink& sink) {
  ++pageNumber;
  sink.WriteRule();
  sink.FormFeed();
}

namespace {

// `part` of `whole` parts of `scale`, rounded; a half goes up, or to the even
// neighbour. Whole-number arithmetic, exact for every count.
long ScaledRounded(long part, long whole, long scale, bool halvesToEven) {
  const long q = part * scale / whole;
  const long twiceRest = 2 * (part * scale % whole);
  const bool up = twiceRest > whole || (twiceRest == whole && (!halvesToEven || q % 2 == 1));
  return up ? q + 1 : q;
}

}  // namespace

void UpdateReportProgress(int r, int n) {
  char percent[16];
  std::snprintf(percent, sizeof percent, "%3ld %%", ScaledRounded(r, n, 100, false));
  // Halves go to the even neighbour, so that the two counts make 50.
  const auto full = static_cast<size_t>(ScaledRounded(r, n, 50, true));
  const auto rest = static_cast<size_t>(ScaledRounded(n - r, n, 50, true));
  UseRole(Role::MsgBoxHigh);
  PrintAt(boxTop + 3, 39, percent);
  PrintAt(boxTop + 4, 16, std::string(full, cp::kFullBlock) + std::string(rest, cp::kMediumShade));
}

const char* ReportKindName(ReportKind kind) {
  // In the order of the enumeration.
  static constexpr const char* kNames[] = {"",      "COMPLETE", "ADDRESS", "PHONE",
                                           "DATES", "LABELS",   "ROLODEX"};
  return kNames[static_cast<int>(kind)];
}

void ResetReportRunState() {
  reportKind = ReportKind::None;
  textFileName.clear();
  reportDate.clear();
  entryCount = pageNumber = pageLinesUsed = pageRecords = linesPerEntry = reportRecord = 0;
  abortFlag = false;
}

}  // namespace tellara
