/*
 * Runs the sync and puts what the user must know into a box. SyncWithVdirOnScreen hands syncVdir
 * to SyncWithVdir and turns a thrown failure, a non-zero status or a count of conflicts into one
 * text; Tell converts, wraps and shows it and waits for a key. A sync with status 0 and no
 * conflicts asks for no key.
 */
#include "app/vdir_sync.h"

#include <exception>
#include <vector>

#include "core/file_names.h"
#include "exchange/sync.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "screen/frame.h"
#include "screen/messages.h"
#include "screen/screen_io.h"

namespace tellara {
namespace {

constexpr int kTextWidth = 66;  // the widest line of the box

// `text` in lines of at most kTextWidth characters, broken at blanks.
std::vector<std::string> Wrapped(const std::string& text) {
  std::vector<std::string> lines;
  std::string rest = text;
  while (rest.size() > static_cast<size_t>(kTextWidth)) {
    // The search includes index 66: a blank there leaves a line of exactly 66 characters.
    size_t cut = rest.rfind(' ', kTextWidth);
    // With no blank to break at, the word itself is cut: 70 characters become 66 and 4.
    if (cut == std::string::npos || cut == 0) cut = kTextWidth;
    lines.push_back(rest.substr(0, cut));
    rest = rest.substr(rest[cut] == ' ' ? cut + 1 : cut);
  }
  lines.push_back(rest);
  return lines;
}

// What the sync has to say, on a screen of its own, until a key.
void Tell(const std::string& title, const std::string& utf8) {
  // Converted before wrapping, because code page 437 has one byte per character and Wrapped counts
  // bytes.
  std::vector<std::string> lines = Wrapped(platform::Utf8ToCp437(utf8));
  // Text past the eighth line is not shown, which limits the box to 10 inner rows.
  if (lines.size() > 8) lines.resize(8);
  UseRole(Role::WorkSpace);
  ClearScreen();
  const int top = 6;
  // The two extra rows are the title and the blank row under it, so the text starts at top + 3.
  DrawBox({.top = top,
           .innerWidth = kTextWidth + 4,
           .innerHeight = static_cast<int>(lines.size()) + 2,
           .frame = Role::MsgBox});
  UseRole(Role::MsgBoxHigh);
  PrintCentred(top + 1, title);
  UseRole(Role::MsgBoxText);
  for (size_t i = 0; i < lines.size(); ++i) {
    PrintCentred(top + 3 + static_cast<int>(i), lines[i]);
  }
  WaitForAnyKey(top + static_cast<int>(lines.size()) + 5);
}

}  // namespace

void SyncWithVdirOnScreen() {
  if (syncVdir.empty()) return;
  UseRole(Role::WorkSpace);
  ClearScreen();
  ShowMessage(" Syncing with the vdir . . . ", 10);
  platform::Screen().FlushSoon();
  std::string title = " Sync with " + platform::Utf8ToCp437(syncVdir) + " ";
  if (title.size() > static_cast<size_t>(kTextWidth)) title = " Sync with the vdir ";
  SyncOutcome outcome;
  try {
    outcome = SyncWithVdir(syncVdir);
  } catch (const Failure& failure) {
    Tell(title, "The sync failed: " + failure.detail +
                    ". Every file is whole; the next sync goes on from here.");
    return;
  } catch (const std::exception& e) {
    Tell(title, std::string("The sync failed: ") + e.what() +
                    ". Every file is whole; the next sync goes on from here.");
    return;
  }
  std::string said;
  // A non-zero status and conflicts can come together; both then share one box.
  if (outcome.status != 0) said = outcome.error + ".";
  if (outcome.conflicts > 0) {
    if (!said.empty()) said += " ";
    said += std::to_string(outcome.conflicts) +
            (outcome.conflicts == 1 ? " field was" : " fields were") +
            " changed both here and in the vdir: TELLARA kept its values, and the others are "
            "listed in " +
            kSyncConflictsFileName + " in the TELLARA directory.";
  }
  if (!said.empty()) Tell(title, said);
}

void ResetVdirSyncState() {
  syncVdir.clear();
}

}  // namespace tellara
