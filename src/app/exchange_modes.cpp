#include "app/exchange_modes.h"

#include <cstdio>

#include "app/program_reset.h"
#include "app/startup.h"
#include "app/tellara_directory.h"
#include "core/text.h"
#include "exchange/exchange.h"
#include "exchange/sync.h"
#include "platform/platform.h"
#include "platform/system_clock.h"

namespace tellara {
namespace {

// Runs `mode` (no terminal, keyboard, sound or printer; the clock, for the
// dates an import checks), writes what it says and gives its status. Each
// mode first turns a FILE of the user's into a full path, then enters the
// TELLARA directory and works on its files. A message may quote a file's
// name or a value from it: it is shown as printable text.
template <typename Mode>
int RunMode(Mode mode) {
  static platform::SystemClock clock;
  platform::current = platform::Platform{};
  platform::current.clock = &clock;
  ResetProgramState();
  ExchangeOutcome outcome;
  try {
    outcome = mode();
  } catch (const Failure& failure) {
    std::fprintf(stderr, "tellara: %s\n", PrintableText(failure.detail).c_str());
    return 1;
  }
  std::fwrite(outcome.out.data(), 1, outcome.out.size(), stdout);
  if (std::fflush(stdout) != 0) {
    std::fprintf(stderr, "tellara: standard output could not be written\n");
    return 1;
  }
  if (!outcome.error.empty()) {
    std::fprintf(stderr, "tellara: %s\n", PrintableText(outcome.error).c_str());
  }
  return outcome.status;
}

}  // namespace

std::optional<int> RunSync(const std::vector<std::string>& words) {
  if (words.size() != 1 || words[0].empty()) return std::nullopt;
  return RunMode([&] {
    const std::string vdir = UserPath(words[0]);
    EnterTellaraDirectory();
    TakeTellaraDirectory();
    const SyncOutcome sync = SyncWithVdir(vdir);
    return ExchangeOutcome{sync.status, sync.report, sync.error};
  });
}

std::optional<int> RunExport(const std::vector<std::string>& words) {
  if (words.empty() || words.size() > 2) return std::nullopt;
  const std::string format = UpperCase(words[0]);
  if (format != "VCARD" && format != "CSV") return std::nullopt;
  const std::string file = words.size() == 2 ? words[1] : "";
  return RunMode([&] {
    const std::string path = UserPath(file);
    EnterTellaraDirectory();
    // Writing a file waits for no other copy of TELLARA: it refuses while one runs here.
    bool mayWriteUids = !path.empty();
    if (path.empty()) {
      WarnAboutTellaraDirectory();
      // To standard output beside a running TELLARA (whose zeb.uid is in
      // step with zeb.dat) or in a directory it may not take: only read.
      // Alone, the UIDs new contacts get are kept in zeb.uid.
      try {
        TakeTellaraDirectory();
        mayWriteUids = true;
      } catch (const Failure&) {
      }
    } else {
      TakeTellaraDirectory();
    }
    // Standard output gets the text as it is made, a chunk at a time.
    return ExportContacts(
        format == "CSV" ? ExportFormat::csv : ExportFormat::vcard, path, mayWriteUids,
        [](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); });
  });
}

std::optional<int> RunImport(const std::vector<std::string>& words) {
  std::string file;
  bool dryRun = false;
  for (const std::string& word : words) {
    if (word == "--dry-run" && !dryRun) {
      dryRun = true;
    } else if (file.empty() && !word.empty()) {
      file = word;
    } else {
      return std::nullopt;
    }
  }
  if (file.empty()) return std::nullopt;
  return RunMode([&] {
    const std::string path = UserPath(file);
    EnterTellaraDirectory();
    if (dryRun) {
      WarnAboutTellaraDirectory();
    } else {
      TakeTellaraDirectory();
    }
    return ImportContacts(path, dryRun);
  });
}

std::optional<int> RunQuery(const std::vector<std::string>& words) {
  if (words.size() != 1) return std::nullopt;
  return RunMode([&] {
    EnterTellaraDirectory();
    WarnAboutTellaraDirectory();
    return QueryContacts(words[0]);
  });
}

}  // namespace tellara
