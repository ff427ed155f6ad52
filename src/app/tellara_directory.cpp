/*
 * Finds the program's working directory from the environment, enters it and copies the support
 * files in. Relative paths are resolved against the working directory of the moment, so a FILE the
 * user typed must pass through UserPath before EnterTellaraDirectory changes that directory.
 * InstallSupportFiles names its targets without a folder and so needs the directory entered first.
 */
#include "app/tellara_directory.h"

#include "core/file_names.h"
#include "platform/installation.h"
#include "platform/platform.h"

// Where the installation puts the support files, from the folder of the
// program; the build says, from its folders of the installation.
#ifndef TELLARA_SUPPORT_FROM_BIN
#define TELLARA_SUPPORT_FROM_BIN "../share/tellara"
#endif

namespace tellara {
namespace {

bool IsAbsolute(const std::string& path) {
  return !path.empty() && path[0] == '/';
}

// `path` from the working directory, when it is relative.
std::string FromWorkingDirectory(const std::string& path) {
  if (IsAbsolute(path)) return path;
  const auto cwd = platform::WorkingDirectory();
  if (!cwd) {
    throw Failure{Failure::kPathNotFound, 0,
                  "the directory tellara was started in is gone; start it in another one"};
  }
  if (path == ".") return *cwd;
  // A working directory of "/" is dropped, so "x" becomes "/x" and not "//x".
  return (*cwd == "/" ? "" : *cwd) + "/" + path;
}

}  // namespace

std::string ChosenTellaraDirectory() {
  if (auto dir = platform::EnvironmentValue("TELLARA_DIR")) return FromWorkingDirectory(*dir);
  auto data = platform::EnvironmentValue("XDG_DATA_HOME");
  // A relative value falls through to the home folder.
  if (data && IsAbsolute(*data)) return *data + "/tellara";
  const auto home = platform::HomeDirectory();
  if (!home) {
    throw Failure{Failure::kOwnReport, 0,
                  "no home folder to keep the contacts in: set TELLARA_DIR to a directory"};
  }
  return FromWorkingDirectory(*home) + "/.local/share/tellara";
}

void EnterTellaraDirectory() {
  platform::MakeAndEnterDirectory(ChosenTellaraDirectory());
}

std::string UserPath(const std::string& word) {
  // Without this, an empty word would become the working directory with a slash after it.
  if (word.empty()) return word;
  return FromWorkingDirectory(word);
}

std::string InstalledSupportDirectory() {
  const auto bin = platform::ProgramDirectory();
  return bin ? *bin + "/" TELLARA_SUPPORT_FROM_BIN : "";
}

void InstallSupportFiles(const std::string& from) {
  // InstalledSupportDirectory gives "" when the program's folder is unknown; going on would look
  // for "/zeb.err" in the root.
  if (from.empty()) return;
  for (const char* name : kSupportFileNames) {
    const std::string copy = from + "/" + name;
    const platform::CopyState state = platform::CompareWithCopy(name, copy);
    if (state == platform::CopyState::missing || state == platform::CopyState::different) {
      platform::CopyIntoDirectory(name, copy);
    }
  }
}

}  // namespace tellara
