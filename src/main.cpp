// TELLARA: picks the real platform and hands the command line to the program.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "core/startup.h"
#include "platform/platform.h"
#include "platform/terminal.h"

namespace {

void PrintUsage() {
  std::printf(
      "Usage: tellara [CHECK]\n"
      "TELLARA, a personal address book for the text terminal.\n"
      "Run it in its TELLARA directory, the folder that holds zeb.dat and the\n"
      "support files. CHECK (or C) shows the important-date check only.\n"
      "  --help     show this text\n"
      "  --version  show the version\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--help") {
    PrintUsage();
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::printf("tellara %s\n", TELLARA_VERSION);
    return 0;
  }
  tellara::platform::RealPlatform real;
  std::string error;
  if (!real.Open(&error)) {
    std::fprintf(stderr, "tellara: %s\n", error.c_str());
    return 1;
  }
  real.Install(".");
  tellara::ResetProgramState();
  int code = 0;
  try {
    code = tellara::RunProgram(args);
  } catch (const tellara::Failure& failure) {
    real.Close();
    const char* what = failure.detail.empty() ? "unexpected failure" : failure.detail.c_str();
    // Number 0 is a report of the program's own, not a system error.
    if (failure.number == 0) {
      std::fprintf(stderr, "tellara: %s\n", what);
    } else {
      std::fprintf(stderr, "tellara: %s (error %d)\n", what, failure.number);
    }
    return 2;
  } catch (const tellara::ProgramExit& exit) {
    code = exit.code;
  } catch (const std::exception& e) {
    real.Close();
    std::fprintf(stderr, "tellara: %s\n", e.what());
    return 3;
  }
  real.Close();
  return code;
}
