#include "platform/lp_printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/cp437.h"

extern char** environ;

namespace tellara::platform {

namespace {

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

LpPrinter::LpPrinter() : LpPrinter({"lp", "-s", "-o", "document-format=text/plain"}) {}

LpPrinter::LpPrinter(std::vector<std::string> command) : command_(std::move(command)) {}

LpPrinter::~LpPrinter() {
  if (pid_ > 0) {
    std::string said;
    Finish(&said);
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
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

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
}

int LpPrinter::Finish(std::string* said) {
  if (jobFd_ >= 0) close(jobFd_);
  jobFd_ = -1;
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  said->clear();
  if (errFd_ >= 0) {
    char buffer[1024];
    ssize_t n;
    off_t at = 0;
    while ((n = pread(errFd_, buffer, sizeof buffer, at)) > 0 && said->size() < 4096) {
      said->append(buffer, static_cast<size_t>(n));
      at += n;
    }
    close(errFd_);
    errFd_ = -1;
  }
  return status;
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
  while (done < data.size()) {
    ssize_t n = write(jobFd_, data.data() + done, data.size() - done);
    if (n >= 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (errno == EINTR) continue;
    const int e = errno;
    if (e != EPIPE) kill(pid_, SIGTERM);  // the job is spoiled: do not let it print
    std::string said;
    const int status = Finish(&said);
    if (e == EPIPE) {
      std::string detail = Tidy(said);
      if (detail.empty()) {
        detail = command_[0] + " stopped taking the print job";
        if (WIFEXITED(status))
          detail += " (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
      }
      throw Failure{RefusalNumber(said), 0, detail};
    }
    throw Failure{Failure::kIoError, 0, std::string("writing the print job: ") + std::strerror(e)};
  }
}

void LpPrinter::EndJob() {
  if (pid_ <= 0) return;
  std::string said;
  const int status = Finish(&said);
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
