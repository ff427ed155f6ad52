#include "app/error_handler.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <string>

#include "core/file_names.h"
#include "core/sounds.h"
#include "core/value_reader.h"
#include "data/data_file.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "screen/frame.h"
#include "screen/messages.h"
#include "screen/screen_io.h"

namespace tellara {
namespace {

constexpr const char* kErrorTitle = " !!!  E R R O R  !!! ";
// The largest error-message file read: the one delivered is a few KB.
constexpr std::uint64_t kErrorFileLimit = 64 * 1024;
// The widest box that still fits on the screen with its outer blanks.
constexpr int kWidestBox = 76;

// The two lines that explain a failure.
struct Explanation {
  std::string first;
  std::string second;
};

// The explanation of `failure` in the entries of zeb.err (`bytes`), read
// from the start until one carries its number or is the end marker (a
// negative number), whose first line gets the number and location added.
// Nothing when the entries are damaged before that: an entry that does not
// begin with a number or that ends early, a file without its end marker.
std::optional<Explanation> ExplanationIn(std::string bytes, const Failure& failure) {
  ValueReader reader(std::move(bytes));
  for (;;) {
    const auto number = reader.NextInt();
    if (!number) return std::nullopt;
    const auto first = reader.NextText();
    const auto second = first ? reader.NextText() : std::nullopt;
    if (!second) return std::nullopt;
    if (*number < 0) {
      return Explanation{
          *first + std::to_string(failure.number) + " at " + std::to_string(failure.location),
          *second};
    }
    if (*number == failure.number) return Explanation{*first, *second};
  }
}

// The explanation when a damaged zeb.err gives none: the failure's number
// and location, and what to do about the file.
Explanation BuiltInExplanation(const Failure& failure) {
  return {"TELLARA met error " + std::to_string(failure.number) + " at " +
              std::to_string(failure.location) + "; ZEB.ERR cannot explain it.",
          "ZEB.ERR is damaged: please install it again."};
}

// Ends whatever print job was being written. The job is abandoned anyway, so
// a spooler that also complains about closing it changes nothing for the user,
// who is about to see the failure that stopped it.
void EndPrintJob() {
  if (platform::current.printer == nullptr) return;
  try {
    platform::current.printer->EndJob();
  } catch (const Failure&) {
  }
}

void DrawErrorBox(const Failure& failure, const Explanation& text) {
  textLines[0] = kErrorTitle;
  const int longer = static_cast<int>(std::max(text.first.size(), text.second.size()));
  const int width = std::min(longer + 2, kWidestBox);
  DrawBox({.top = 7, .innerWidth = width, .innerHeight = 5, .frame = Role::ErrBox});

  UseRole(Role::ErrBoxText);
  const int firstInner = (80 - width) / 2 + 1;
  for (int row = 8; row <= 12; ++row) {
    PrintAt(row, firstInner, std::string(static_cast<size_t>(width - 2), ' '));
  }
  // Lines longer than the widest box are cut to fit inside it.
  const auto inside = static_cast<size_t>(width - 2);
  PrintCentred(10, text.first.substr(0, inside));
  PrintCentred(11, text.second.substr(0, inside));
  PrintAt(12, 26,
          "(Report Error " + ScreenNumber(failure.number) + " at " +
              ScreenNumber(failure.location) + ")");

  UseRole(Role::ErrBoxHigh, true);
  PrintCentred(8, textLines[0]);

  ShowAbortHint(18);
}

}  // namespace

void HandleFailure(const Failure& failure) {
  // Files of the program are closed as the failure travels up to the main
  // menu; the printer's job, and zeb.dat should a pass have held it outside
  // a DataFileOpen, are closed here.
  dataFile.Close();
  EndPrintJob();
  PlayErrorSound();
  // A zeb.err that cannot be read at all is a failure of its own, which the
  // caller does not catch again; a damaged one gives way to a text of the
  // program's own, and the failure is reported all the same.
  const Explanation text =
      ExplanationIn(platform::ReadWholeFile(kErrorFileName, kErrorFileLimit), failure)
          .value_or(BuiltInExplanation(failure));
  DrawErrorBox(failure, text);
  platform::Screen().ShowCursor(false);
  for (;;) {
    auto key = platform::ReadKeyWithin(-1);
    if (key && *key == keys::Ordinary(keys::kEsc)) return;
  }
}

void RunReportingFailures(const std::function<void()>& work) {
  Failure failure;
  try {
    work();
    return;
  } catch (const Failure& caught) {
    if (!errorHandlerArmed) throw;
    failure = caught;
  } catch (const std::bad_alloc&) {
    if (!errorHandlerArmed) throw;
    failure = Failure{Failure::kOutOfMemory, 0, "out of memory"};
  }
  try {
    HandleFailure(failure);
  } catch (Failure& during) {
    errorHandlerArmed = false;
    during.detail = "while reporting failure " + std::to_string(failure.number) + " (" +
                    failure.detail + "): " + during.detail;
    throw;
  }
}

void ResetErrorHandlerState() {
  errorHandlerArmed = false;
}

}  // namespace tellara
