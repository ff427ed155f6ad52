// A temporary directory for one test, removed with all it holds when the test
// ends, and the support files as built (TELLARA_SUPPORT_DIR) copied into it.
// Header-only, for the unit, scenario and end-to-end tests and the benchmark.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

namespace tellara::testing {

class TempDir {
 public:
  explicit TempDir(const std::string& stem = "tellara-test") {
    std::string templ = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
    if (mkdtemp(templ.data()) == nullptr) {
      throw std::runtime_error("cannot make a temporary directory");
    }
    path_ = templ;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(File(name), std::ios::binary);
    out << bytes;
  }
  // The file's bytes; empty when it cannot be read.
  std::string Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }
  // The names of the entries in the directory.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

 private:
  std::string path_;
};

#ifdef TELLARA_SUPPORT_DIR
// Copies zeb.err, zeb.hlp and zeb.idx (as built) into `dir`, where they exist.
inline void CopySupportFiles(const TempDir& dir) {
  for (const char* name : {"zeb.err", "zeb.hlp", "zeb.idx"}) {
    const std::filesystem::path from = std::filesystem::path(TELLARA_SUPPORT_DIR) / name;
    std::error_code ec;
    if (std::filesystem::exists(from)) std::filesystem::copy_file(from, dir.File(name), ec);
  }
}
#endif

}  // namespace tellara::testing
