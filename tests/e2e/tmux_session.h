// Runs the real program in a tmux session of its own (on a private tmux
// server), types into it and reads the screen back. Every wait has a deadline.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "temp_dir.h"

namespace tellara::e2e {

inline std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    pclose(pipe);
  }
  return out;
}

inline std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// A temporary TELLARA directory holding the built support files.
class TellaraDir : public testing::TempDir {
 public:
  TellaraDir() : TempDir("tellara-e2e") { testing::CopySupportFiles(*this); }
};

// The ALSA configuration the program runs with unless a test has put one of
// its own into the directory (as .asoundrc): its default device records what
// is played, as raw samples (mono, 16 bits, 48000 a second), into .tones.raw
// (and, each time the device is opened again, into .tones.raw.0001 and so
// on; the file is complete once the device is closed). So no test touches
// the machine's sound, and one can hear what the program played.
inline const char* kAlsaConfigName = ".asoundrc";
inline const char* kRecordingName = ".tones.raw";

// How a session starts the program: the binary, and the shell commands that
// set its environment first. By default the tests' own build, working in the
// directory the session starts in (TELLARA_DIR=.), never in the TELLARA
// directory of the user who runs the tests.
struct Program {
  std::string binary = TELLARA_BINARY;
  std::string setup = "TELLARA_DIR=.; export TELLARA_DIR";
};

class TmuxSession {
 public:
  // Starts the real binary with `args` (shell words, redirections allowed) in
  // `dir`, in a terminal of cols x rows, through `launcher` when one is given
  // (shell words that run a command: FakeDate's), with the terminal type
  // `term`. When the program has ended, the shell notes its exit status and
  // the terminal's modes (stty -a), in files of its own, so that several
  // sessions may run in one directory. `program` says which binary is
  // started and how.
  //
  // A binary built with the sanitizers writes what they find into
  // .sanitizer.<pid> in `dir`, and the session fails the test with it when
  // it ends (after the program has).
  TmuxSession(const testing::TempDir& dir, const std::string& args = "", int cols = 80,
              int rows = 25, const std::string& launcher = "",
              const std::string& term = "xterm-256color", const Program& program = {})
      : dir_(dir),
        socket_(NewSocketName()),
        exitFile_(dir.path() + "/." + socket_ + ".exit-status"),
        pidFile_(dir.path() + "/." + socket_ + ".pid"),
        modesFile_(dir.path() + "/." + socket_ + ".stty") {
    if (!dir.Exists(kAlsaConfigName)) {
      dir.Write(kAlsaConfigName,
                "pcm.!default {\n  type file\n  slave { pcm { type null } }\n"
                "  file \"" +
                    dir.File(kRecordingName) + "\"\n  format \"raw\"\n  truncate false\n}\n");
    }
    const std::string sanitizerLog = "log_path=" + dir.File(".sanitizer");
    const char* asan = std::getenv("ASAN_OPTIONS");
    const char* ubsan = std::getenv("UBSAN_OPTIONS");
    const std::string environment =
        "ALSA_CONFIG_PATH=" + Quote(dir.File(kAlsaConfigName)) +
        " ASAN_OPTIONS=" + Quote(std::string(asan != nullptr ? asan : "") + ":" + sanitizerLog) +
        " UBSAN_OPTIONS=" + Quote(std::string(ubsan != nullptr ? ubsan : "") + ":" + sanitizerLog) +
        "; export ALSA_CONFIG_PATH ASAN_OPTIONS UBSAN_OPTIONS; " + program.setup + "; ";
    // The inner shell writes its process id and becomes the program.
    const std::string run = environment + "echo $$ > " + Quote(pidFile_) + "; exec " + launcher +
                            " " + Quote(program.binary) + " " + args;
    const std::string session = "cd " + Quote(dir.path()) + " && sh -c " + Quote(run) +
                                "; status=$?; stty -a > " + Quote(modesFile_) +
                                "; echo $status > " + Quote(exitFile_) + "; sleep 600";
    Tmux("new-session -d -s t -x " + std::to_string(cols) + " -y " + std::to_string(rows) + " " +
         Quote("env TERM=" + term + " sh -c " + Quote(session)));
  }
  ~TmuxSession() {
    const pid_t pid = Pid();
    Tmux("kill-server");
    if (pid > 0) WaitForProcessEnd(pid);
    ExpectNoSanitizerReport();
  }

  // The program's process id, once it has started (0 before).
  pid_t Pid() const {
    std::ifstream in(pidFile_);
    pid_t pid = 0;
    in >> pid;
    return pid;
  }
  // The terminal's modes after the program ended, as stty -a shows them.
  std::string ModesAfterExit() const {
    std::ifstream in(modesFile_);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // What the program played through ALSA, all its recordings in order (raw
  // samples); complete once the program has ended.
  std::string Recording() const {
    std::string all;
    for (const std::string& name : dir_.Names()) {
      if (name.rfind(kRecordingName, 0) == 0) all += dir_.Read(name);
    }
    return all;
  }
  // Whether the terminal bell has rung since the session started.
  bool BellRang() const {
    return Tmux("display-message -p -t t '#{window_bell_flag}'").find('1') != std::string::npos;
  }
  // True while the pane shows the alternate screen.
  bool AlternateScreenOn() const {
    return Tmux("display-message -p -t t '#{alternate_on}'").find('1') != std::string::npos;
  }
  void Resize(int cols, int rows) const {
    Tmux("resize-window -t t -x " + std::to_string(cols) + " -y " + std::to_string(rows));
  }
  // Waits for the title screen and strikes a key, then for the main menu.
  bool PassTitleScreen() const {
    if (!WaitUntil(
            [&] {
              const std::string screen = Screen();
              return screen.find("Strike any key") != std::string::npos ||
                     screen.find("M A I N   M E N U") != std::string::npos;
            },
            15, "the title screen"))
      return false;
    if (Screen().find("Strike any key") != std::string::npos) Send("Space");
    return WaitFor("M A I N   M E N U");
  }

  std::string Tmux(const std::string& command) const {
    return Shell("tmux -L " + socket_ + " -f /dev/null " + command + " 2>&1");
  }
  // Keys in tmux's send-keys notation ("Escape", "Down", "F1", "-l text").
  void Send(const std::string& keys) const { Tmux("send-keys -t t " + keys); }
  void Type(const std::string& text) const { Tmux("send-keys -t t -l " + Quote(text)); }
  std::string Screen() const { return Tmux("capture-pane -p -t t"); }
  // The screen with the escape sequences of its colours and attributes.
  std::string ScreenWithEscapes() const { return Tmux("capture-pane -p -e -t t"); }

  // Esc at the main menu, Yes to "Confirm:  Exit TELLARA": the program's exit
  // status, or -1 when the question did not appear.
  int ExitFromMainMenu() const {
    Send("Escape");
    if (!WaitFor("Confirm:  Exit TELLARA (Yes/No)?")) return -1;
    Type("y");
    return WaitForExit();
  }

  // Waits until `text` is on the screen; false (with the screen in the log)
  // when it has not appeared within the deadline.
  bool WaitFor(const std::string& text, int seconds = 10) const {
    return WaitUntil([&] { return Screen().find(text) != std::string::npos; }, seconds, text);
  }
  bool WaitForGone(const std::string& text, int seconds = 10) const {
    return WaitUntil([&] { return Screen().find(text) == std::string::npos; }, seconds,
                     "gone: " + text);
  }
  // The program's exit status once it has ended, or -1 at the deadline.
  int WaitForExit(int seconds = 10) const {
    int status = -1;
    WaitUntil(
        [&] {
          std::ifstream in(exitFile_);
          return static_cast<bool>(in >> status);
        },
        seconds, "exit");
    return status;
  }

  template <typename Condition>
  bool WaitUntil(Condition done, int seconds, const std::string& what) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "timed out waiting for " << what << "; the screen:\n" << Screen();
    return false;
  }

 private:
  static std::string NewSocketName() {
    static std::atomic<int> counter{0};
    return "tellara-e2e-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  }
  // Waits (10 s at most) until the process has ended: gone, or a zombie.
  static void WaitForProcessEnd(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
      std::string pidField, name, state;
      if (!(stat >> pidField >> name >> state) || state == "Z") return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // Fails the test with each report the sanitizers wrote, and removes it.
  void ExpectNoSanitizerReport() const {
    for (const std::string& name : dir_.Names()) {
      if (name.rfind(".sanitizer", 0) != 0) continue;
      ADD_FAILURE() << "the sanitizers reported on the program (" << name << "):\n"
                    << dir_.Read(name);
      std::error_code ec;
      std::filesystem::remove(dir_.File(name), ec);
    }
  }

  const testing::TempDir& dir_;
  std::string socket_;
  std::string exitFile_;
  std::string pidFile_;
  std::string modesFile_;
};

// The library that sets the program's clock (what faketime preloads). The
// faketime command itself is not used: it keeps a semaphore named after its
// process number, which one killed with its tmux session leaves behind for the
// next process of that number to trip over ("sem_open: File exists").
inline const std::string& FakeTimeLibrary() {
  static const std::string path = [] {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib", ec)) {
      const auto candidate = entry.path() / "faketime" / "libfaketime.so.1";
      if (std::filesystem::exists(candidate, ec)) return candidate.string();
    }
    return std::string("/usr/lib/faketime/libfaketime.so.1");
  }();
  return path;
}

// Shell words that run a command with the clock set to `dateTime`
// ("2026-12-30 10:00:00"), running on from there (the monotonic clock left
// alone, so that waits and key delays are real).
inline std::string FakeDate(const std::string& dateTime) {
  return "env LD_PRELOAD=" + Quote(FakeTimeLibrary()) + " FAKETIME=" + Quote("@" + dateTime) +
         " DONT_FAKE_MONOTONIC=1";
}

// Runs the binary in `dir` without a terminal (setsid leaves none) and
// gives what it printed and its status: "...status=0". What it said on
// standard error is in stderr.txt there.
inline std::string RunWithoutTerminal(const TellaraDir& dir, const std::string& args) {
  return Shell("cd " + Quote(dir.path()) + " && TELLARA_DIR=. setsid " + Quote(TELLARA_BINARY) +
               " " + args + " 2>stderr.txt; echo status=$?");
}

// The options file of a user who has been through the first run.
inline std::string OptionsFile(const std::string& name) {
  const char* texts[] = {"",
                         "",
                         "",
                         "",
                         "",
                         "",
                         "",
                         "Complete TELLARA List",
                         "Address Report",
                         "Phone List",
                         "Important Dates",
                         "X",
                         "X",
                         "X",
                         "X",
                         "X",
                         "X",
                         "X",
                         "X",
                         "X",
                         " ",
                         "30",
                         "14",
                         "NO",
                         "ON",
                         "X",
                         " ",
                         " ",
                         "X",
                         "X",
                         " ",
                         "X",
                         " ",
                         "X",
                         "10",
                         "4",
                         "1",
                         "3",
                         "0",
                         "0",
                         "X",
                         "X",
                         "0",
                         "0",
                         "0",
                         "X",
                         "X",
                         "1",
                         "3",
                         "0"};
  std::string out = "\"" + name + "\"\r\n";
  for (int i = 1; i < 50; ++i) out += "\"" + std::string(texts[i]) + "\"\r\n";
  const int colours[] = {1,  3, 11, 3, 15, 4, 14, 6, 15, 0, 11, 0, 10, 0, 14, 0, 15, 0, 15, 1,
                         14, 4, 13, 5, 10, 5, 15, 5, 12, 4, 14, 4, 11, 4, 9,  1, 11, 1, 14, 1};
  for (int c : colours) out += std::to_string(c) + "\r\n";
  return out + "\"NO\"\r\n";
}

// A first run from its title screen through the INITIAL SETUP to PERSONAL
// DATA, with `name` typed into its first field.
inline void StartFirstRun(const TmuxSession& session, const std::string& name) {
  ASSERT_TRUE(session.WaitFor("Strike any key to continue", 15));
  session.Send("Space");
  ASSERT_TRUE(session.WaitFor("I N I T I A L   S E T U P"));
  session.Send("Space");
  ASSERT_TRUE(session.WaitFor("Your Full Name  (Required):"));
  session.Type(name);
}

// In the ZEB FILE MENU: Add New Record, the first and last name typed into
// record `number`, saved with F10.
inline void AddContact(const TmuxSession& session, int number, const std::string& first,
                       const std::string& last) {
  session.Type("a");
  ASSERT_TRUE(session.WaitFor("ADD RECORD"));
  ASSERT_TRUE(session.WaitFor("Record Number " + std::to_string(number)));
  ASSERT_TRUE(session.WaitFor("First/Middle:"));
  session.Send("Tab");
  session.Type(first);
  session.Send("Tab");
  session.Type(last);
  session.Send("F10");
  ASSERT_TRUE(session.WaitForGone("ADD RECORD"));
}

// Leaves the ZEB FILE MENU and the program.
inline void ExitFromFileMenu(const TmuxSession& session) {
  session.Type("r");
  ASSERT_TRUE(session.WaitFor("M A I N   M E N U"));
  EXPECT_EQ(session.ExitFromMainMenu(), 0);
}

// Main menu entry 5, answered Yes after its warning: the changes of the run
// undone; a key at the message leads back to the main menu.
inline void UndoFromMainMenu(const TmuxSession& session) {
  session.Type("5");
  ASSERT_TRUE(session.WaitFor("W A R N I N G"));
  ASSERT_TRUE(session.WaitFor("this session will be UNDONE and lost,"));
  ASSERT_TRUE(session.WaitFor("Proceed with UNDO (Yes/No)?"));
  session.Type("y");
  ASSERT_TRUE(session.WaitFor("Changes Successfully Undone"));
  session.Send("Space");
  ASSERT_TRUE(session.WaitFor("M A I N   M E N U"));
}

inline constexpr int kRecordLength = 572;

// A contact as zeb.dat stores it: last and first names in their fields, the
// rest blank; `deleted` marks it.
inline std::string ContactBytes(const std::string& last, const std::string& first,
                                bool deleted = false) {
  std::string record(kRecordLength, ' ');
  record.replace(5, first.size(), first);
  record.replace(25, last.size(), last);
  if (deleted) record[25] = '\x7F';
  return record;
}

// After the program ended: the terminal is back in its ordinary modes and
// off the alternate screen.
inline void ExpectTerminalRestored(const TmuxSession& session, const std::string& what) {
  const std::string modes = session.ModesAfterExit();
  ASSERT_FALSE(modes.empty()) << what;
  EXPECT_EQ(modes.find("-icanon"), std::string::npos) << what << "\n" << modes;
  EXPECT_EQ(modes.find("-echo "), std::string::npos) << what << "\n" << modes;
  EXPECT_NE(modes.find(" icanon"), std::string::npos) << what << "\n" << modes;
  EXPECT_FALSE(session.AlternateScreenOn()) << what;
}

}  // namespace tellara::e2e
