// The report run: what every report sent to a text file or to the printer
// does (the prompt, the heading or page header, the progress box, the look
// for Esc before each record, the filter test, the entry count and the
// closing message), the page header and page end of printed reports, and the
// working values the run and its generators share.
#pragma once

#include <functional>
#include <string>

#include "data/record.h"
#include "platform/platform.h"

namespace tellara {

class ReportSink;
class PrinterSink;

// The report the menus chose.
enum class ReportKind { None, Complete, Address, Phone, Dates, Labels, Rolodex };
// Its word: "COMPLETE", "ADDRESS", "PHONE", "DATES", "LABELS" or "ROLODEX"
// (empty for None), also the file name the text-file prompt offers.
const char* ReportKindName(ReportKind kind);
// Labels and cards, whose runs are not those of the lists.
inline bool LabelsOrCards(ReportKind kind) {
  return kind == ReportKind::Labels || kind == ReportKind::Rolodex;
}

inline ReportKind reportKind;     // the report the menus chose
extern std::string textFileName;  // the report file: name, ".", extension, upper case
extern std::string
    reportDate;            // today's date written out ("December 21, 2026"), from the run's start
inline int entryCount;     // entries the run has written so far
inline int pageNumber;     // the page being printed, from 1
inline int pageLinesUsed;  // printed lists: lines counted on the page being printed
inline int pageRecords;    // printed complete report: records on the page, 0 to 4
inline int linesPerEntry;  // printed lists: the most lines one record can take
inline int reportRecord;   // the record the run is visiting, 1 to recordCount
inline bool abortFlag;     // true when a report prompt was cancelled or a run stopped

// One report as the run sees it: its title and what it writes.
struct ReportGenerator {
  // The setting that holds the report's title, read when the run begins
  // (after the prompt); nullptr for a report without heading.
  const std::string* title = nullptr;
  // Text file: a closing double rule after the entries (the lists).
  bool closingRule = false;
  // Writes the entries of a record that passed the filters, adding to
  // entryCount. Setting abortFlag stops the run (Esc at a pause).
  void (*writeEntries)(const ContactRecord& record, ReportSink& sink) = nullptr;
  // On paper, reports with pages: whether the page is full after a record's
  // entries.
  bool (*pageFull)() = nullptr;
};

// The text-file run: the name prompt, then the heading, the entries of the
// records that pass the filters and the closing message.
void WriteReportToFile(const ReportGenerator& report);
// The printer run: "Begin printing", then page by page the entries of the
// records that pass the filters, one print job for the report.
void PrintReport(const ReportGenerator& report);

// What every run on paper does around its job: "Begin printing", the Esc
// hint and the progress box, then `print`, which writes the job into a sink
// laid out as `format` and returns false when the user stopped the run; then
// the abort message, the no-match message (entryCount 0) or the done sound.
void RunOnPaper(const platform::PageFormat& format, const std::function<bool(PrinterSink&)>& print);
// The Esc hint and the progress box of a run on paper.
void ShowPrintingProgress();
// The records in file order: the look for Esc, the progress, the filter test
// and the entries of each record that passes, then `afterEntries`. False when
// the user stopped the run (Esc, or abortFlag set by the entries).
bool VisitReportRecords(const ReportGenerator& report, ReportSink& sink,
                        const std::function<void()>& afterEntries = nullptr);

// The header that begins a printed page: the top margin, on page 1 the title
// and the date, on later pages the date and the page number, and a rule.
void PrintPageHeader(ReportSink& sink, const std::string& title);
// The closing rule and the form feed that end a printed page.
void ClosePrintedPage(ReportSink& sink);
// The progress of record r of n in the progress box.
void UpdateReportProgress(int r, int n);

void ResetReportRunState();

}  // namespace tellara
