#include "app/entry.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/exchange_modes.h"
#include "app/program_reset.h"
#include "app/startup.h"
#include "platform/platform.h"
#include "platform/system_clock.h"
#include "platform/terminal.h"
#include "select/date_check.h"

namespace tellara {
namespace {

void PrintUsage() {
  std::printf(
      "Usage: tellara [CHECK | --dates]\n"
      "       tellara --export vcard|csv [FILE]\n"
      "       tellara --import FILE [--dry-run]\n"
      "       tellara --query TEXT\n"
      "TELLARA, a personal address book for the text terminal.\n"
      "Run it in its TELLARA directory, the folder that holds zeb.dat and the\n"
      "support files. CHECK (or C) shows the important-date check only: with\n"
      "\"check dates at start-up\" on, TELLARA ends after it; otherwise it goes\n"
      "on to the main menu.\n"
      "  --dates    print the important dates as plain text, one a line, and end\n"
      "             (no screen; for a login script; reads zeb.cfg and zeb.dat)\n"
      "  --export vcard|csv [FILE]\n"
      "             write every contact as vCard 4.0 or as CSV with a header row\n"
      "             of the 47 field names, to FILE or to standard output\n"
      "  --import FILE [--dry-run]\n"
      "             add the contacts of a vCard file (2.1, 3.0 or 4.0) or of a CSV\n"
      "             file written by --export csv to zeb.dat, and say for each what\n"
      "             did not fit; --dry-run says it and writes nothing\n"
      "  --query TEXT\n"
      "             print the e-mail addresses of the contacts whose name,\n"
      "             nickname, company or e-mail holds TEXT, for a mail client\n"
      "             (address, name and company, tab-separated, after one line)\n"
      "  --help     show this text\n"
      "  --version  show the version\n");
}

// The important dates on standard output, without the terminal. Only the
// clock is needed: the list reads its files and writes nothing.
int PrintDateList() {
  platform::SystemClock clock;
  platform::current = platform::Platform{};
  platform::current.clock = &clock;
  ResetProgramState();
  try {
    const std::string text = DateListText();
    std::fwrite(text.data(), 1, text.size(), stdout);
  } catch (const Failure& failure) {
    std::fprintf(stderr, "tellara: %s\n", failure.detail.c_str());
    return 1;
  }
  if (std::fflush(stdout) != 0) {
    std::fprintf(stderr, "tellara: the dates could not be written\n");
    return 1;
  }
  return 0;
}

}  // namespace

int Main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--help") {
    PrintUsage();
    return 0;
  }
  if (args.size() == 1 && args[0] == "--dates") return PrintDateList();
  if (IsExchangeMode(args)) return RunExchangeMode(args);
  if (args.size() == 1 && args[0] == "--version") {
    std::printf("tellara %s\n", TELLARA_VERSION);
    return 0;
  }
  // One copy at a time in a directory: a second one is refused before it
  // takes over the terminal or touches a file.
  try {
    TakeTellaraDirectory();
  } catch (const Failure& refusal) {
    std::fprintf(stderr, "tellara: %s\n", refusal.detail.c_str());
    return 2;
  }
  platform::RealPlatform real;
  std::string error;
  if (!real.Open(&error)) {
    std::fprintf(stderr, "tellara: %s\n", error.c_str());
    return 1;
  }
  real.Install(".");
  ResetProgramState();
  int code = 0;
  try {
    code = RunProgram(args);
  } catch (const Failure& failure) {
    real.Close();
    const char* what = failure.detail.empty() ? "unexpected failure" : failure.detail.c_str();
    // A report of the program's own carries no system error number.
    if (failure.number == Failure::kOwnReport) {
      std::fprintf(stderr, "tellara: %s\n", what);
    } else {
      std::fprintf(stderr, "tellara: %s (error %d)\n", what, failure.number);
    }
    return 2;
  } catch (const ProgramExit& exit) {
    code = exit.code;
  } catch (const std::exception& e) {
    real.Close();
    std::fprintf(stderr, "tellara: %s\n", e.what());
    return 3;
  }
  real.Close();
  return code;
}

}  // namespace tellara
