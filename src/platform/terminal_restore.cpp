#include "platform/terminal_restore.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "platform/terminal.h"

namespace tellara::platform::terminal_restore {

namespace {

// The terminal modes from before the console was opened and the control
// sequences that undo what the console switched on, prepared while opening.
std::atomic<bool> gSafeArmed{false};
int gSafeFd = -1;
struct termios gSavedModes;
char gRestoreBytes[512];
size_t gRestoreLength = 0;

// A change of the terminal's size: set by the SIGWINCH handler, which also
// writes a byte into the wake-up pipe so that a wait for a key ends at once.
std::atomic<bool> gResized{false};
int gWakeRead = -1;
int gWakeWrite = -1;

extern "C" void OnResizeSignal(int) {
  const int saved = errno;
  gResized = true;
  if (gWakeWrite >= 0) {
    const char byte = 'w';
    [[maybe_unused]] ssize_t n = write(gWakeWrite, &byte, 1);
  }
  errno = saved;
}

extern "C" void OnEndingSignal(int sig) {
  SafeRestore();
  _exit(128 + sig);
}

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction gCrashOld[sizeof(kCrashSignals) / sizeof(kCrashSignals[0])];

extern "C" void OnCrashSignal(int sig, siginfo_t* info, void*) {
  SafeRestore();
  // Hand the signal on to whoever had it before (the default, or a
  // sanitizer): a fault happens again when the handler returns, a signal sent
  // by kill or raise is sent again.
  for (size_t i = 0; i < sizeof(kCrashSignals) / sizeof(kCrashSignals[0]); ++i) {
    if (kCrashSignals[i] == sig) sigaction(sig, &gCrashOld[i], nullptr);
  }
  if (info == nullptr || info->si_code <= 0) raise(sig);
}

std::terminate_handler gOldTerminate = nullptr;

void OnTerminate() {
  SafeRestore();
  if (gOldTerminate != nullptr) gOldTerminate();
  std::abort();
}

void AtExit() {
  RestoreTerminal();
}

}  // namespace

void WriteAll(int fd, const char* bytes, size_t length) {
  size_t done = 0;
  while (done < length) {
    ssize_t n = write(fd, bytes + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
}

void SafeRestore() {
  if (!gSafeArmed.exchange(false)) return;
  WriteAll(gSafeFd, gRestoreBytes, gRestoreLength);
  tcsetattr(gSafeFd, TCSANOW, &gSavedModes);
}

void Arm(int fd, const termios& modes, const std::string& undo) {
  gSavedModes = modes;
  gRestoreLength = std::min(undo.size(), sizeof gRestoreBytes);
  std::memcpy(gRestoreBytes, undo.data(), gRestoreLength);
  gSafeFd = fd;
  gSafeArmed = true;
}

void Disarm() {
  gSafeArmed = false;
}

bool TakeResize() {
  if (!gResized.exchange(false)) return false;
  char drain[64];
  while (gWakeRead >= 0 && read(gWakeRead, drain, sizeof drain) > 0) {
  }
  return true;
}

int ResizeWakeFd() {
  return gWakeRead;
}

void InstallHandlersOnce() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = OnEndingSignal;
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
  // Resizes are ours too (ncurses only notices them inside an interrupted
  // read, which would leave a resize during drawing unseen until a key).
  int wake[2];
  if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) == 0) {
    gWakeRead = wake[0];
    gWakeWrite = wake[1];
  }
  sa.sa_handler = OnResizeSignal;
  sa.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &sa, nullptr);
  sa.sa_flags = 0;
  sa.sa_handler = nullptr;
  sa.sa_sigaction = OnCrashSignal;
  sa.sa_flags = SA_SIGINFO;
  for (size_t i = 0; i < sizeof(kCrashSignals) / sizeof(kCrashSignals[0]); ++i) {
    sigaction(kCrashSignals[i], &sa, &gCrashOld[i]);
  }
  // A print spooler that stops reading must not end the program.
  signal(SIGPIPE, SIG_IGN);
  gOldTerminate = std::set_terminate(OnTerminate);
  std::atexit(AtExit);
}

}  // namespace tellara::platform::terminal_restore
