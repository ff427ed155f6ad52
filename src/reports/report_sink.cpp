#include "reports/report_sink.h"

#include <algorithm>

#include "core/file_names.h"
#include "reports/page_layout.h"
#include "reports/report_run.h"

namespace tellara {
namespace {

// What a sink holds before it hands the bytes on: a text file gets a few
// large writes, not one per line.
constexpr size_t kSendSize = 64 * 1024;
constexpr size_t kRuleLength = 76;

}  // namespace

void ReportSink::BeginWriting() {
  if (!pageBegun_) {
    pageBegun_ = true;
    if (header_) header_();
  }
  if (held_ > 0) {
    const long lines = held_;
    held_ = 0;
    EmptyLines(lines);
  }
}

void ReportSink::Place(int textColumn, int printedColumn) {
  BeginWriting();
  const int column = std::max(printed_ ? printedColumn : textColumn, 1);
  if (lineLength_ >= column) EndLine();
  pending_.append(static_cast<size_t>(column - 1 - lineLength_), ' ');
  lineLength_ = column - 1;
}

void ReportSink::Place(int column) {
  Place(column, column + printLeftMargin - 1);
}

void ReportSink::Write(std::string_view text) {
  BeginWriting();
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
  BeginWriting();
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
  held_ = 0;
  pending_ += '\f';
  lineLength_ = 0;
  pageBegun_ = false;
  // A printed report goes to the spooler page by page.
  if (printed_) Send();
}

// The name prompt has refused the program's own files; the file is refused
// once more where it is put in place, should a link to one have been put
// under its name since.
TextFileSink::TextFileSink(const std::string& name)
    : ReportSink(false), file_(name, kOwnFileNames) {}

void TextFileSink::Send() {
  file_.Append(pending_);
  pending_.clear();
}

void TextFileSink::Finish() {
  held_ = 0;
  Send();
  file_.Commit();
}

PrinterSink::PrinterSink(const platform::PageFormat& format) : ReportSink(true) {
  platform::current.printer->BeginJob(format);
}

void PrinterSink::Send() {
  if (pending_.empty()) return;
  platform::Screen().Flush();
  platform::current.printer->Write(pending_);
  pending_.clear();
}

void PrinterSink::EndSheet() {
  held_ = 0;
  Send();
  platform::current.printer->EndJob();
}

void PrinterSink::Finish() {
  EndSheet();
}

}  // namespace tellara
