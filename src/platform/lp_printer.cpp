#include "platform/lp_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/cp437.h"

extern char** environ;

namespace tellara::platform {

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// How often a wait on the spooler looks at the keyboard.
constexpr milliseconds kLookEvery{50};
// How long a spooler sent SIGTERM has to end before SIGKILL follows.
constexpr milliseconds kGrace{1000};

// What the spooler said, on one line and not too long.
std::string Tidy(const std::string& said) {
  std::string out;
  for (char c : said) {
    if (c == '\n' || c == '\r') {
      if (!out.empty() && out.back() != ' ') out += "; ";
    } else {
      out += c;
    }
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == ';')) out.pop_back();
  if (out.size() > 300) out.resize(300);
  return out;
}

// The failure for a job the spooler refused, by what it said: it knows no
// printer to send the job to (its scheduler is not running, no default
// printer, LPDEST or PRINTER naming none), or it refused the job itself.
int RefusalNumber(const std::string& said) {
  const bool noPrinter = said.find("destination") != std::string::npos ||
                         said.find("does not exist") != std::string::npos;
  return noPrinter ? Failure::kDeviceUnavailable : Failure::kDeviceFault;
}

// A pitch as the spooler takes it (12, 7.5, 6.25), with a full stop
// whatever the locale. Pitches are positive: adding a half rounds them.
std::string Number(double value) {
  const long hundredths = static_cast<long>(value * 100 + 0.5);
  std::string text = std::to_string(hundredths / 100);
  const long cents = hundredths % 100;
  if (cents != 0) {
    text += '.';
    text += static_cast<char>('0' + cents / 10);
    if (cents % 10 != 0) text += static_cast<char>('0' + cents % 10);
  }
  return text;
}

void IgnoreSigpipe() {
  struct sigaction old;
  if (sigaction(SIGPIPE, nullptr, &old) == 0 && old.sa_handler == SIG_DFL &&
      (old.sa_flags & SA_SIGINFO) == 0) {
    signal(SIGPIPE, SIG_IGN);
  }
}

}  // namespace

LpPrinter::LpPrinter(SpoolerWait wait)
    : LpPrinter({"lp", "-s", "-o", "document-format=text/plain"}, std::move(wait)) {}

LpPrinter::LpPrinter(std::vector<std::string> command, SpoolerWait wait)
    : command_(std::move(command)), wait_(std::move(wait)) {}

LpPrinter::~LpPrinter() {
  if (pid_ > 0) {
    // The program is ending: no key is looked at any more.
    wait_.stopped = nullptr;
    int status = 0;
    std::string said;
    Finish(&status, &said);
  }
}

void LpPrinter::StartJob() {
  IgnoreSigpipe();
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    throw Failure{Failure::kIoError, 0,
                  std::string("cannot start a print job: ") + std::strerror(errno)};
  }
  char errName[] = "/tmp/tellara-lp-XXXXXX";
  errFd_ = mkostemp(errName, O_CLOEXEC);
  if (errFd_ >= 0) unlink(errName);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  if (errFd_ >= 0) {
    posix_spawn_file_actions_adddup2(&actions, errFd_, 2);
  } else {
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  // A process group of its own, so that ending a spooler that does not
  // answer ends whatever it started too.
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  std::vector<std::string> args = command_;
  for (std::string& option : Options(format_)) args.push_back(std::move(option));
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  close(pipeFds[0]);
  if (rc != 0) {
    close(pipeFds[1]);
    if (errFd_ >= 0) close(errFd_);
    errFd_ = -1;
    throw Failure{Failure::kDeviceUnavailable, 0,
                  "the print spooler " + command_[0] + " cannot be started: " + std::strerror(rc)};
  }
  pid_ = pid;
  jobFd_ = pipeFds[1];
  // Writes never block: a spooler that stops reading is waited for with a
  // deadline, and the keyboard is looked at meanwhile.
  fcntl(jobFd_, F_SETFL, fcntl(jobFd_, F_GETFL) | O_NONBLOCK);
  // Where the kernel offers it, a descriptor that tells when the spooler ends;
  // elsewhere its end is looked for every few milliseconds.
  exitFd_ = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

LpPrinter::Waited LpPrinter::WaitFor(int fd, short events, Instant since) const {
  const Instant deadline = since + wait_.answerTime;
  const Instant looksFrom = since + wait_.keysAfter;
  for (;;) {
    const Instant now = steady_clock::now();
    if (wait_.stopped && now >= looksFrom && wait_.stopped()) return Waited::stopped;
    const auto left = deadline - now;
    if (left <= steady_clock::duration::zero()) return Waited::late;
    const auto slice = std::min<steady_clock::duration>(left, kLookEvery);
    const int ms = static_cast<int>(std::chrono::ceil<milliseconds>(slice).count());
    pollfd p{fd, events, 0};
    const int n = poll(&p, fd >= 0 ? 1 : 0, ms);
    // Without a descriptor a slice has passed: the caller looks again.
    if (n > 0 || (n == 0 && fd < 0)) return Waited::ready;
  }
}

LpPrinter::Waited LpPrinter::Finish(int* status, std::string* said) {
  if (jobFd_ >= 0) close(jobFd_);
  jobFd_ = -1;
  said->clear();
  const Instant since = steady_clock::now();
  for (;;) {
    const pid_t done = waitpid(pid_, status, WNOHANG);
    if (done == pid_ || (done < 0 && errno != EINTR)) break;
    if (done < 0) continue;
    const Waited waited = WaitFor(exitFd_, POLLIN, since);
    if (waited != Waited::ready) {
      Kill();
      return waited;
    }
  }
  pid_ = -1;
  if (errFd_ >= 0) {
    char buffer[1024];
    ssize_t n;
    off_t at = 0;
    while ((n = pread(errFd_, buffer, sizeof buffer, at)) > 0 && said->size() < 4096) {
      said->append(buffer, static_cast<size_t>(n));
      at += n;
    }
  }
  CloseFiles();
  return Waited::ready;
}

void LpPrinter::Kill() {
  if (jobFd_ >= 0) close(jobFd_);
  jobFd_ = -1;
  kill(-pid_, SIGTERM);
  kill(-pid_, SIGCONT);  // a spooler stopped (by reading the terminal) gets it now
  const Instant graceEnds = steady_clock::now() + std::min<milliseconds>(kGrace, wait_.answerTime);
  // Looks for its end without reaping it: until it is reaped, its number
  // cannot pass to another process, and it still names its process group.
  const auto ended = [this] {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
           info.si_pid == pid_;
  };
  while (!ended() && steady_clock::now() < graceEnds) {
    pollfd p{exitFd_, POLLIN, 0};
    poll(&p, exitFd_ >= 0 ? 1 : 0, static_cast<int>(kLookEvery.count()));
  }
  // The spooler if it is still there, and whatever it started.
  kill(-pid_, SIGKILL);
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  CloseFiles();
}

void LpPrinter::CloseFiles() {
  for (int* fd : {&jobFd_, &errFd_, &exitFd_}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

Failure LpPrinter::NoAnswer(Waited why) const {
  const auto seconds = std::chrono::ceil<std::chrono::seconds>(wait_.answerTime).count();
  return Failure{Failure::kDeviceTimeout, 0,
                 why == Waited::stopped
                     ? "the wait for " + command_[0] + " was ended with Esc"
                     : command_[0] + " did not answer within " + std::to_string(seconds) +
                           (seconds == 1 ? " second" : " seconds")};
}

std::vector<std::string> LpPrinter::Options(const PageFormat& format) {
  const std::string margin = std::to_string(format.marginPoints);
  std::vector<std::string> options = {"-o", "cpi=" + Number(format.charsPerInch), "-o",
                                      "lpi=" + Number(format.linesPerInch)};
  for (const char* side : {"left", "right", "top", "bottom"}) {
    options.push_back("-o");
    options.push_back(std::string("page-") + side + "=" + margin);
  }
  if (!format.media.empty()) {
    options.push_back("-o");
    options.push_back("media=" + format.media);
  }
  return options;
}

void LpPrinter::BeginJob(const PageFormat& format) {
  EndJob();
  format_ = format;
}

void LpPrinter::Write(const std::string& bytes) {
  if (bytes.empty()) return;
  if (pid_ <= 0) StartJob();
  const std::string data = Cp437ToUtf8KeepingLineEnds(bytes);
  size_t done = 0;
  Instant progress = steady_clock::now();  // when the spooler last took bytes
  while (done < data.size()) {
    ssize_t n = write(jobFd_, data.data() + done, data.size() - done);
    if (n >= 0) {
      done += static_cast<size_t>(n);
      // The spooler is taking the job: the time it has starts again.
      progress = steady_clock::now();
      continue;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      const Waited waited = WaitFor(jobFd_, POLLOUT, progress);
      if (waited == Waited::ready) continue;
      Kill();
      throw NoAnswer(waited);
    }
    const int e = errno;
    if (e != EPIPE) {
      Kill();  // the job is spoiled: do not let it print
      throw Failure{Failure::kIoError, 0,
                    std::string("writing the print job: ") + std::strerror(e)};
    }
    // The spooler stopped reading: what it said is why.
    int status = 0;
    std::string said;
    const Waited waited = Finish(&status, &said);
    if (waited != Waited::ready) throw NoAnswer(waited);
    std::string detail = Tidy(said);
    if (detail.empty()) {
      detail = command_[0] + " stopped taking the print job";
      if (WIFEXITED(status)) detail += " (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
    }
    throw Failure{RefusalNumber(said), 0, detail};
  }
}

void LpPrinter::EndJob() {
  if (pid_ <= 0) return;
  int status = 0;
  std::string said;
  const Waited waited = Finish(&status, &said);
  if (waited != Waited::ready) throw NoAnswer(waited);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
  std::string detail = Tidy(said);
  if (detail.empty()) {
    detail = WIFEXITED(status) ? command_[0] + " refused the print job (exit status " +
                                     std::to_string(WEXITSTATUS(status)) + ")"
                               : command_[0] + " ended abnormally";
  }
  throw Failure{RefusalNumber(said), 0, detail};
}

}  // namespace tellara::platform
