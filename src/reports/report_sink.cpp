#include "reports/report_sink.h"

#include <algorithm>

#include "reports/page_layout.h"
#include "reports/report_run.h"

namespace tellara {
namespace {

// What a sink holds before it hands the bytes on: a text file gets a few
// large writes, not one per line.
constexpr size_t kSendSize = 64 * 1024;
constexpr size_t kRuleLength = 76;

}  // namespace

void ReportSink::Place(int textColumn, int printedColumn) {
  const int column = std::max(printed_ ? printedColumn : textColumn, 1);
  if (lineLength_ >= column) EndLine();
  pending_.append(static_cast<size_t>(column - 1 - lineLength_), ' ');
  lineLength_ = column - 1;
}

void ReportSink::Place(int column) {
  Place(column, column + printLeftMargin - 1);
}

void ReportSink::Write(std::string_view text) {
  // Only the sink ends lines and pages: a line end, form feed or escape in
  // a record (a damaged or hand-made zeb.dat) would break the page or reach
  // the printer as a command. Each such byte takes its column as a "?"; a
  // zero byte, which the program reads as a blank, as a blank.
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    pending_ += code == 0 ? ' ' : code < 0x20 || code == 0x7F ? '?' : c;
  }
  lineLength_ += static_cast<int>(text.size());
}

void ReportSink::EndLine() {
  pending_ += "\r\n";
  lineLength_ = 0;
  if (printed_) ++pageLinesUsed;
  if (pending_.size() >= kSendSize) Send();
}

void ReportSink::EmptyLines(long count) {
  for (long i = 0; i < count; ++i) EndLine();
}

void ReportSink::WriteRule() {
  Place(1);
  Write(std::string(kRuleLength, printed_ ? '=' : '\xCD'));
}

void ReportSink::Rule() {
  WriteRule();
  EndLine();
}

void ReportSink::FormFeed() {
  pending_ += '\f';
  lineLength_ = 0;
  // A printed report goes to the spooler page by page.
  if (printed_) Send();
}

TextFileSink::TextFileSink(const std::string& name) : ReportSink(false), file_(name) {}

void TextFileSink::Send() {
  file_.Append(pending_);
  pending_.clear();
}

void TextFileSink::Finish() {
  Send();
  file_.Commit();
}

PrinterSink::PrinterSink(const platform::PageFormat& format) : ReportSink(true) {
  platform::current.printer->BeginJob(format);
}

void PrinterSink::Send() {
  platform::current.printer->Write(pending_);
  pending_.clear();
}

void PrinterSink::EndSheet() {
  Send();
  platform::current.printer->EndJob();
}

void PrinterSink::Finish() {
  EndSheet();
}

void PrinterSink::Drop() {
  pending_.clear();
  platform::current.printer->EndJob();
}

}  // namespace tellara
