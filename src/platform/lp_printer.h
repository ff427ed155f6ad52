// The printer on the system's print spooler (lp, from CUPS).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace tellara::platform {

// What bounds a wait on the spooler, for the job's bytes to go in or, once
// the job is closed, for the spooler to end. A spooler that takes nothing
// and does not end within `answerTime`, or that the user stops waiting for,
// is ended (SIGTERM, then SIGKILL) and the job fails with failure 24.
struct SpoolerWait {
  std::chrono::milliseconds answerTime = std::chrono::seconds(30);
  // Looks at the keyboard without waiting: true when the user ended the
  // wait (Esc). None: only the time bounds it.
  std::function<bool()> stopped;
  // The keyboard is looked at only once a wait has lasted this long: keys
  // typed while the spooler takes its usual fraction of a second stay for
  // the screens after it.
  std::chrono::milliseconds keysAfter = std::chrono::seconds(1);
};

// Spools each print job to the system's print spooler, converted to UTF-8,
// with the options of its page format. A job begins with the first Write and
// ends with EndJob. Failures are thrown as Failure 68 (no spooler, or no
// printer it knows), 25 (the spooler refused the job), 24 (it did not answer)
// or 57 (input/output error), with what the spooler said in `detail`.
class LpPrinter : public Printer {
 public:
  // The spooler command `lp -s -o document-format=text/plain` (lp chooses the
  // printer from LPDEST or PRINTER itself).
  explicit LpPrinter(SpoolerWait wait = {});
  // Another command, run without a shell, reading the job on its input.
  explicit LpPrinter(std::vector<std::string> command, SpoolerWait wait = {});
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
  // How a wait on the spooler ended.
  enum class Waited { ready, late, stopped };
  using Instant = std::chrono::steady_clock::time_point;

  void StartJob();
  // Waits until `fd` is ready for `events`, or, for a negative `fd`, a few
  // milliseconds, in a wait on the spooler that began `since`: late once
  // answerTime has passed since then, stopped when the user stops it.
  Waited WaitFor(int fd, short events, Instant since) const;
  // Closes the job's input and waits for the spooler to end: its exit
  // status in `status`, what it said on its error output in `said`. A
  // spooler that does not end in time, or that the user stops waiting for,
  // is ended.
  Waited Finish(int* status, std::string* said);
  // Ends the spooler and reaps it: SIGTERM, a short grace, then SIGKILL.
  void Kill();
  // Failure 24, for a spooler that did not answer.
  Failure NoAnswer(Waited why) const;
  void CloseFiles();

  std::vector<std::string> command_;
  SpoolerWait wait_;
  PageFormat format_;
  pid_t pid_ = -1;
  int jobFd_ = -1;   // the spooler's input, not blocking
  int errFd_ = -1;   // a temporary file holding the spooler's error output
  int exitFd_ = -1;  // readable once the spooler has ended (a pidfd), or -1
};

}  // namespace tellara::platform
