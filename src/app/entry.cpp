#include "app/entry.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/exchange_modes.h"
#include "app/program_reset.h"
#include "app/startup.h"
#include "app/tellara_directory.h"
#include "app/vdir_sync.h"
#include "core/text.h"
#include "platform/installation.h"
#include "platform/platform.h"
#include "platform/system_clock.h"
#include "platform/terminal.h"
#include "select/date_check.h"

namespace tellara {
namespace {

// A problem on standard error. What it quotes (an argument, a path, what a
// command said) may hold control characters: they are shown, never sent.
void Complain(const std::string& what) {
  std::fprintf(stderr, "tellara: %s\n", PrintableText(what).c_str());
}

using Words = std::vector<std::string>;
std::optional<int> PrintHelp(const Words&);
std::optional<int> PrintVersion(const Words&);
std::optional<int> PrintDateList(const Words&);

// The options of the command line. One that takes no words is the only
// argument when given; one that does comes first, and its words after it.
// Every other argument that starts with "-" is refused; the words that do
// not are the program's own (CHECK or C).
struct CommandOption {
  const char* shortName;  // "-h", or nullptr
  const char* longName;   // "--help"
  const char* words;      // the words it takes, for the usage; nullptr for none
  const char* help;       // what it does, for the usage; "\n" where it runs on
  // Runs it on the words after it: the exit status, or nothing when they are
  // not the words it takes.
  std::optional<int> (*run)(const Words& words);
};
const CommandOption kOptions[] = {
    {nullptr, "--dates", nullptr,
     "print the important dates as plain text, one a line, and end\n"
     "(no screen; for a login script; reads zeb.cfg and zeb.dat)",
     PrintDateList},
    {nullptr, "--export", "vcard|csv [FILE]",
     "write every contact as vCard 4.0 or as CSV with a header row\n"
     "of the 47 field names, to FILE or to standard output",
     RunExport},
    {nullptr, "--import", "FILE [--dry-run]",
     "add the contacts of a vCard file (2.1, 3.0 or 4.0) or of a CSV\n"
     "file written by --export csv to zeb.dat, and say for each what\n"
     "did not fit; --dry-run says it and writes nothing",
     RunImport},
    {nullptr, "--query", "TEXT",
     "print the e-mail addresses of the contacts whose name,\n"
     "nickname, company or e-mail holds TEXT, for a mail client\n"
     "(address, name and company, tab-separated, after one line)",
     RunQuery},
    {nullptr, "--sync", "VDIR",
     "bring zeb.dat and VDIR, a folder of card files that vdirsyncer\n"
     "keeps in step with a CardDAV server, into step, and end; a\n"
     "field changed on both sides keeps TELLARA's value, and the\n"
     "other is listed in sync-conflicts.txt",
     RunSync},
    {"-h", "--help", nullptr, "show this text", PrintHelp},
    {nullptr, "--version", nullptr, "show the version", PrintVersion},
};

const CommandOption* FindOption(const std::string& arg) {
  for (const CommandOption& option : kOptions) {
    if (arg == option.longName || (option.shortName != nullptr && arg == option.shortName)) {
      return &option;
    }
  }
  return nullptr;
}

// The TELLARA directory for the usage: where it is, or why there is none.
std::string DirectoryForUsage() {
  try {
    return platform::ResolvedPath(ChosenTellaraDirectory());
  } catch (const Failure& failure) {
    return "(none: " + failure.detail + ")";
  }
}

void PrintUsage(std::FILE* out) {
  std::fprintf(out,
               "Usage: tellara [CHECK | OPTION]\n"
               "TELLARA, a personal address book for the text terminal.\n"
               "Every mode works in its TELLARA directory, the folder that holds zeb.dat,\n"
               "zeb.cfg and the support files; here that is\n"
               "  %s\n"
               "It is $TELLARA_DIR when that is set (TELLARA_DIR=. is the directory tellara\n"
               "is started in), otherwise $XDG_DATA_HOME/tellara, ~/.local/share/tellara\n"
               "unless XDG_DATA_HOME is set; it is made when missing. A FILE of --import\n"
               "and --export is where you start tellara, not in the TELLARA directory.\n"
               "CHECK (or C) shows the important-date check only: with \"check dates at\n"
               "start-up\" on, TELLARA ends after it; otherwise it goes on to the main menu.\n",
               PrintableText(DirectoryForUsage()).c_str());
  for (const CommandOption& option : kOptions) {
    const std::string shortName =
        option.shortName != nullptr ? std::string(option.shortName) + "," : "";
    std::fprintf(out, "  %-3s %-10s ", shortName.c_str(), option.longName);
    // An option's words go after it, and what it does on the line below.
    if (option.words != nullptr) std::fprintf(out, "%s\n%17s", option.words, "");
    for (const char* c = option.help; *c != '\0'; ++c) {
      std::fputc(*c, out);
      if (*c == '\n') std::fprintf(out, "%17s", "");
    }
    std::fputc('\n', out);
  }
}

std::optional<int> PrintHelp(const Words&) {
  PrintUsage(stdout);
  return 0;
}

std::optional<int> PrintVersion(const Words&) {
  std::printf("tellara %s\n", TELLARA_VERSION);
  return 0;
}

// The important dates on standard output, without the terminal. Only the
// clock is needed: the list reads its files and writes nothing.
std::optional<int> PrintDateList(const Words&) {
  platform::SystemClock clock;
  platform::current = platform::Platform{};
  platform::current.clock = &clock;
  ResetProgramState();
  try {
    EnterTellaraDirectory();
    WarnAboutTellaraDirectory();
    const std::string text = DateListText();
    std::fwrite(text.data(), 1, text.size(), stdout);
  } catch (const Failure& failure) {
    Complain(failure.detail);
    return 1;
  }
  if (std::fflush(stdout) != 0) {
    std::fprintf(stderr, "tellara: the dates could not be written\n");
    return 1;
  }
  return 0;
}

// A command line the program does not take: what is wrong, then the usage,
// on standard error; exit status 2.
int RefuseCommandLine(const std::string& why) {
  Complain(why);
  PrintUsage(stderr);
  return 2;
}

}  // namespace

int Main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const std::string& arg : args) {
    if (arg.empty() || arg[0] != '-') continue;
    const CommandOption* option = FindOption(arg);
    if (option == nullptr) return RefuseCommandLine("unknown option " + arg);
    if (option->words == nullptr && args.size() > 1) {
      return RefuseCommandLine(arg + " takes no other arguments");
    }
    if (arg != args.front()) return RefuseCommandLine(arg + " comes first, its words after it");
    const std::optional<int> status = option->run(Words(args.begin() + 1, args.end()));
    if (!status) return RefuseCommandLine(arg + " takes " + option->words);
    return *status;
  }
  // The vdir a running TELLARA keeps in step at its start and its exit,
  // which is where the user is, not in the TELLARA directory.
  const char* named = std::getenv("TELLARA_VDIR");
  const std::string vdir = named != nullptr ? UserPath(named) : "";
  // One copy at a time in a directory: a second one is refused before it
  // takes over the terminal or touches a file. The support files of the
  // installation are then brought in, before the start-up looks for them.
  try {
    EnterTellaraDirectory();
    TakeTellaraDirectory();
    InstallSupportFiles(InstalledSupportDirectory());
  } catch (const Failure& refusal) {
    Complain(refusal.detail);
    return 2;
  }
  platform::RealPlatform real;
  std::string error;
  if (!real.Open(&error)) {
    Complain(error);
    return 1;
  }
  real.Install(".");
  ResetProgramState();
  syncVdir = vdir;
  int code = 0;
  try {
    code = RunProgram(args);
  } catch (const Failure& failure) {
    real.Close();
    const std::string what = failure.detail.empty() ? "unexpected failure" : failure.detail;
    // A report of the program's own carries no system error number.
    if (failure.number == Failure::kOwnReport) {
      Complain(what);
    } else {
      Complain(what + " (error " + std::to_string(failure.number) + ")");
    }
    return 2;
  } catch (const ProgramExit& exit) {
    code = exit.code;
  } catch (const std::exception& e) {
    real.Close();
    Complain(e.what());
    return 3;
  }
  real.Close();
  return code;
}

}  // namespace tellara
