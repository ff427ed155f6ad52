#include "app/exchange_modes.h"

#include <cstdio>
#include <optional>

#include "app/program_reset.h"
#include "app/startup.h"
#include "core/text.h"
#include "exchange/exchange.h"
#include "platform/platform.h"

namespace tellara {
namespace {

// What the command line asks for, or nothing when it makes no sense.
std::optional<ExchangeOutcome> Run(const std::vector<std::string>& args) {
  const std::string& mode = args[0];
  if (mode == "--export" && (args.size() == 2 || args.size() == 3)) {
    const std::string format = UpperCase(args[1]);
    if (format != "VCARD" && format != "CSV") return std::nullopt;
    const std::string file = args.size() == 3 ? args[2] : "";
    // Writing waits for no other copy of TELLARA: it refuses while one runs here.
    if (!file.empty()) TakeTellaraDirectory();
    return ExportContacts(format == "CSV" ? ExportFormat::csv : ExportFormat::vcard, file);
  }
  if (mode == "--import") {
    std::string file;
    bool dryRun = false;
    for (size_t i = 1; i < args.size(); ++i) {
      if (args[i] == "--dry-run" && !dryRun) {
        dryRun = true;
      } else if (file.empty() && !args[i].empty()) {
        file = args[i];
      } else {
        return std::nullopt;
      }
    }
    if (file.empty()) return std::nullopt;
    if (!dryRun) TakeTellaraDirectory();
    return ImportContacts(file, dryRun);
  }
  if (mode == "--query" && args.size() == 2) return QueryContacts(args[1]);
  return std::nullopt;
}

}  // namespace

bool IsExchangeMode(const std::vector<std::string>& args) {
  return !args.empty() && (args[0] == "--export" || args[0] == "--import" || args[0] == "--query");
}

int RunExchangeMode(const std::vector<std::string>& args) {
  // Files only: no terminal, keyboard, sound or printer.
  platform::current = platform::Platform{};
  ResetProgramState();
  std::optional<ExchangeOutcome> outcome;
  try {
    outcome = Run(args);
  } catch (const Failure& failure) {
    std::fprintf(stderr, "tellara: %s\n", failure.detail.c_str());
    return 1;
  }
  if (!outcome) {
    std::fprintf(stderr, "tellara: %s needs other words after it; tellara --help shows them\n",
                 args[0].c_str());
    return 2;
  }
  std::fwrite(outcome->out.data(), 1, outcome->out.size(), stdout);
  if (std::fflush(stdout) != 0) {
    std::fprintf(stderr, "tellara: standard output could not be written\n");
    return 1;
  }
  if (!outcome->error.empty()) std::fprintf(stderr, "tellara: %s\n", outcome->error.c_str());
  return outcome->status;
}

}  // namespace tellara
