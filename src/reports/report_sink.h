// Where a report goes: a text file or the printer. A generator writes its
// entries into either with the same calls; the sink places the items by the
// placing rule, ends the lines with CR LF and draws the rules of its
// destination (character 205 in a text file, "=" on paper).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/platform.h"

namespace tellara {

class ReportSink {
 public:
  virtual ~ReportSink() = default;
  ReportSink(const ReportSink&) = delete;
  ReportSink& operator=(const ReportSink&) = delete;

  bool Printed() const { return printed_; }

  // What begins every page (the header of a printed report): written just
  // before the first thing that goes on a page, so that no page is begun
  // for records that print nothing on it.
  void BeginPagesWith(std::function<void()> header) { header_ = std::move(header); }
  // Whether something has been written since the last form feed.
  bool PageBegun() const { return pageBegun_; }

  // Placing at a column: a line that already holds that many characters or
  // more is ended first; then blanks fill the line up to just before the
  // column. `textColumn` counts in a text file, `printedColumn` on paper.
  void Place(int textColumn, int printedColumn);
  // A column of a layout given for the text file, which on paper stands
  // printLeftMargin - 1 columns further right.
  void Place(int column);
  // Continues the current line. A control code in `text` is written as "?"
  // (a zero byte as a blank): lines and pages end only where the sink ends them.
  void Write(std::string_view text);
  // Ends the current line.
  void EndLine();
  // Ends `count` lines (none when it is 0 or less): after a line end, that
  // many empty lines.
  void EmptyLines(long count);
  // `count` more empty lines that are written only when something follows
  // them on the sheet: dropped when the sheet or the job ends first. The end
  // of a job ends its page anyway; on stock of one label or card to a page,
  // empty lines after the last piece would only feed a blank one.
  void HoldEmptyLines(long count) { held_ += count > 0 ? count : 0; }
  // The 76 characters of a rule from the layout's first column.
  void WriteRule();
  // A rule on a line of its own.
  void Rule();
  // Starts a new sheet. No line end goes before the form feed: the spooler
  // would begin a new page after a full one and the form feed eject it empty.
  // The next page is begun by what is written on it.
  void FormFeed();

  // Hands what was written so far to the destination.
  virtual void Send() = 0;
  // On paper, ends the print job here, so that the sheet written so far
  // prints now (while the user changes paper); what follows begins a new job
  // of the same layout. Nothing in a text file.
  virtual void EndSheet() {}

 protected:
  explicit ReportSink(bool printed) : printed_(printed) {}
  std::string pending_;  // written, not yet handed on
  long held_ = 0;        // empty lines held back (HoldEmptyLines)

 private:
  // Begins the page, with its header, when nothing is on it yet, and writes
  // the empty lines held, as something follows them now.
  void BeginWriting();

  bool printed_;
  int lineLength_ = 0;  // characters on the current line
  std::function<void()> header_;
  bool pageBegun_ = false;
};

// A report file in the TELLARA directory, written in a few large writes. It
// takes its name only when finished: a run that fails leaves no partial file
// and an old file of that name as it was.
class TextFileSink : public ReportSink {
 public:
  // Creates the file; a failure is thrown when it cannot be.
  explicit TextFileSink(const std::string& name);
  void Send() override;
  // Writes the rest and puts the file in place under its name.
  void Finish();

 private:
  platform::NewFile file_;
};

// A print job on the first printer, laid out as a report page. Each page is
// sent when it ends; a run that fails sends no more (the error handler ends
// the job with the pages sent before). A job nothing was sent to prints
// nothing.
class PrinterSink : public ReportSink {
 public:
  // Begins a job laid out as `format` (reports: kReportPageFormat).
  explicit PrinterSink(const platform::PageFormat& format);
  // Brings the terminal up to date first: the spooler may take its time to
  // read, and the progress box is to be seen meanwhile.
  void Send() override;
  void EndSheet() override;
  // Sends the rest and ends the job, so that it prints.
  void Finish();
};

}  // namespace tellara
