#include "test_support.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/program_state.h"
#include "core/settings.h"
#include "options/colour_schemes.h"

namespace fs = std::filesystem;

namespace tellara::testing {

TempDir::TempDir() {
  std::string templ = (fs::temp_directory_path() / "tellara-test-XXXXXX").string();
  char* made = mkdtemp(templ.data());
  if (made == nullptr) throw std::runtime_error("cannot make a temporary directory");
  path_ = made;
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void TempDir::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(File(name), std::ios::binary);
  out << bytes;
}

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(File(name), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool TempDir::Exists(const std::string& name) const {
  return fs::exists(File(name));
}

void CopySupportFiles(const TempDir& dir) {
  for (const char* name : {"zeb.err", "zeb.hlp", "zeb.idx"}) {
    fs::path from = fs::path(TELLARA_SUPPORT_DIR) / name;
    std::error_code ec;
    if (fs::exists(from)) fs::copy_file(from, dir.File(name), ec);
  }
}

void ScenarioTest::SetUp() {
  ResetProgramState();
  hp.Install(dir.path());
  CopySupportFiles(dir);
  SetDefaultColors();
  SetDefaultOptions();
  soundSetting = "ON";
}

void ScenarioTest::TearDown() {
  platform::current = platform::Platform{};
}

std::string ScenarioTest::ScreenDump() const {
  std::string out;
  for (int r = 1; r <= platform::kRows; ++r) {
    std::string line = Row(r);
    for (auto& c : line) {
      unsigned char u = static_cast<unsigned char>(c);
      if (u < 32 || u >= 127) c = '#';
    }
    out += (r < 10 ? " " : "") + std::to_string(r) + "|" + line + "|\n";
  }
  return out;
}

int ScenarioTest::Find(int row, const std::string& text) const {
  size_t at = Row(row).find(text);
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

}  // namespace tellara::testing
