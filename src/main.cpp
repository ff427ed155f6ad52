// TELLARA: picks the real platform and hands the command line to the program.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "core/startup.h"
#include "platform/platform.h"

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
  std::fprintf(stderr, "tellara: the terminal backend is not built yet\n");
  return 1;
}
