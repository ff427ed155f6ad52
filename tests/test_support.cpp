/*
 * Runs test work in forked children, as another user where asked, and gives scenario tests their
 * start state, key input and screen lookups. RunInChild gets the result back as an exit status.
 * ChildProcess gets it through a pipe, because its child must stay alive after the work is done.
 */
#include "test_support.h"

#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/program_reset.h"
#include "core/settings.h"
#include "platform/keys.h"

namespace tellara::testing {

int RunInChild(const std::function<int()>& work, int seconds) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    ::alarm(static_cast<unsigned>(seconds));
    // Stays 99 when the work throws, so no exception carries the child on into the test runner's
    // code.
    int status = 99;
    try {
      status = work();
    } catch (...) {
    }
    ::_exit(status);
  }
  int status = 0;
  // A hung child is ended by SIGALRM, so WIFEXITED is false. An exit status keeps 8 bits: work
  // returning -1 arrives as 255.
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::set<std::string> NewFilesLeft(const TempDir& dir) {
  std::set<std::string> left;
  for (const auto& name : dir.Names()) {
    // The marker (9) and suffix (6) are the last 15 characters; the dot and a name of at least one
    // make 17.
    if (name.size() > 16 && name[0] == '.' && name.compare(name.size() - 15, 9, ".tellara-") == 0) {
      left.insert(name);
    }
  }
  return left;
}

bool CanRunAsOtherUser() {
  return ::geteuid() == 0;
}

bool BecomeOtherUser() {
  // The groups go first: once setuid has given up root, the other calls would be refused.
  return ::setgroups(0, nullptr) == 0 && ::setgid(kOtherUser) == 0 && ::setuid(kOtherUser) == 0;
}

int RunAsOtherUser(const std::function<int()>& work, int seconds) {
  return RunInChild([&] { return BecomeOtherUser() ? work() : 98; }, seconds);
}

ChildProcess::ChildProcess(const std::function<int()>& work) {
  int fds[2];
  if (::pipe(fds) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(fds[0]);
    ::alarm(60);  // never outlives a test that hangs
    unsigned char status = 99;
    try {
      status = static_cast<unsigned char>(work());
    } catch (...) {
    }
    if (::write(fds[1], &status, 1) != 1) ::_exit(1);
    for (;;) ::pause();
  }
  ::close(fds[1]);
  unsigned char status = 0;
  // With the parent's write end closed, a child that dies early gives end of file, not an endless
  // wait, and result_ stays -1.
  if (pid_ > 0 && ::read(fds[0], &status, 1) == 1) result_ = status;
  ::close(fds[0]);
}

ChildProcess::~ChildProcess() {
  // A failed fork leaves -1, which kill would take as every process it may signal.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
}

Failure FailureOf(const std::function<void()>& work) {
  try {
    work();
  } catch (const Failure& failure) {
    return failure;
  }
  ADD_FAILURE() << "no failure was thrown";
  return {};
}

void ScenarioTest::FreshCase() {
  ResetProgramState();
  hp.keyboard.Clear();
  hp.tones.played.clear();
  hp.printer = platform::HeadlessPrinter{};
  hp.Install(dir.path());
  // An existing file is not overwritten, so a support file that an earlier case changed keeps its
  // change.
  CopySupportFiles(dir);
  // The start-of-run colours are Default Colors already; the defaults of the
  // options (sound on among them) are those a first run saves.
  SetDefaultOptions();
}

void ScenarioTest::TearDown() {
  platform::current = platform::Platform{};
}

void ScenarioTest::Keys(const std::vector<std::string>& names) {
  static const struct {
    const char* name;
    int code;
    bool extended;
  } kNamed[] = {
      {"F1", keys::kF1, true},        {"F2", keys::kF2, true},    {"F3", keys::kF3, true},
      {"F9", keys::kF9, true},        {"F10", keys::kF10, true},  {"PgDn", keys::kPgDn, true},
      {"End", keys::kEnd, true},      {"Esc", keys::kEsc, false}, {"Enter", keys::kEnter, false},
      {"CtrlD", keys::kCtrlD, false},
  };
  for (const auto& name : names) {
    bool named = false;
    for (const auto& k : kNamed) {
      if (name != k.name) continue;
      named = true;
      if (k.extended) {
        Ext(k.code);
      } else {
        Key(k.code);
      }
    }
    if (!named) Type(name);
  }
}

std::vector<std::pair<int, int>> ScenarioTest::DoneSound() {
  std::vector<std::pair<int, int>> tones;
  for (int hz = 1000; hz <= 2000; hz += 250) tones.emplace_back(hz, 1);
  return tones;
}

std::string ScenarioTest::ScreenDump() const {
  std::string out;
  for (int r = 1; r <= platform::kRows; ++r) {
    std::string line = Row(r);
    for (auto& c : line) {
      unsigned char u = static_cast<unsigned char>(c);
      if (u < 32 || u >= 127) c = '#';
    }
    out += (r < 10 ? " " : "") + std::to_string(r) + "|" + line + "|\n";
  }
  return out;
}

int ScenarioTest::Find(int row, const std::string& text) const {
  size_t at = Row(row).find(text);
  // A match at index 0 is column 1, which leaves 0 free to mean absent.
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

}  // namespace tellara::testing
