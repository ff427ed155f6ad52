// What the fuzz targets share: a TELLARA directory of the fuzzing process's
// own, with the headless platform installed in it, in which each input is
// written as one of the program's files and read as the program reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "app/program_reset.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "temp_dir.h"

namespace tellara::fuzzing {

// Rewritten files are not flushed to the disk: what a fuzz target checks
// does not depend on it, and a flush per input would slow the search down.
class UnflushedFiles : public platform::FileSystem {
 public:
  int Sync(int) override { return 0; }
};

class FuzzDirectory {
 public:
  FuzzDirectory() : dir_("tellara-fuzz") {}

  // Installs `hp` in the directory, emptied of the files named, with the
  // program as it starts.
  void Begin(platform::HeadlessPlatform& hp, std::initializer_list<const char*> names) {
    hp.Install(dir_.path());
    platform::current.fileSystem = &files_;
    for (const char* name : names) platform::DeleteFile(name);
    ResetProgramState();
  }
  void Write(const char* name, const std::string& bytes) const { dir_.Write(name, bytes); }
  std::string Read(const char* name) const { return dir_.Read(name); }

 private:
  testing::TempDir dir_;
  UnflushedFiles files_;
};

// One fuzzing process's directory.
inline FuzzDirectory& Directory() {
  static FuzzDirectory directory;
  return directory;
}

inline std::string Bytes(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace tellara::fuzzing
