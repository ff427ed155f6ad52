// The printer on the system's print spooler (lp, from CUPS).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/platform.h"

namespace tellara::platform {

// Spools each print job to the system's print spooler, converted to UTF-8,
// with the options of its page format. A job begins with the first Write and
// ends with EndJob. Failures are thrown as Failure 68 (no spooler, or no
// printer it knows), 25 (the spooler refused the job) or 57 (input/output
// error), with what the spooler said in `detail`.
class LpPrinter : public Printer {
 public:
  // The spooler command `lp -s -o document-format=text/plain` (lp chooses the
  // printer from LPDEST or PRINTER itself).
  LpPrinter();
  // Another command, run without a shell, reading the job on its input.
  explicit LpPrinter(std::vector<std::string> command);
  ~LpPrinter() override;
  LpPrinter(const LpPrinter&) = delete;
  LpPrinter& operator=(const LpPrinter&) = delete;

  void BeginJob(const PageFormat& format) override;
  void Write(const std::string& bytes) override;
  void EndJob() override;
  bool JobOpen() const { return pid_ > 0; }

  // The spooler options of a page format: pitch, margins and paper.
  static std::vector<std::string> Options(const PageFormat& format);

 private:
  void StartJob();
  // Waits for the spooler; returns its exit status and leaves what it said
  // on its error output in `said`.
  int Finish(std::string* said);

  std::vector<std::string> command_;
  PageFormat format_;
  pid_t pid_ = -1;
  int jobFd_ = -1;  // the spooler's input
  int errFd_ = -1;  // a temporary file holding the spooler's error output
};

}  // namespace tellara::platform
