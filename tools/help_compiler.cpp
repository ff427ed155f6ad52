// help_compiler <source dir> <out zeb.hlp> <out zeb.idx>
//
// Turns the page sources (*.txt, one page each, see help_format.h) into the
// help text ZEB.HLP and the help index ZEB.IDX. Pages are placed in the order
// of their file names. Nothing is written unless every source is accepted; a
// refused source is named with its line on standard error and the exit code is 1.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "help_format.h"

namespace fs = std::filesystem;
using tellara::help::HelpPage;
using tellara::help::SourceError;

namespace {

int Refuse(const SourceError& e) {
  std::cerr << "help_compiler: " << e.file;
  if (e.line > 0) std::cerr << ":" << e.line;
  std::cerr << ": " << e.message << "\n";
  return 1;
}

bool WriteFile(const fs::path& path, const std::string& bytes) {
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  const fs::path temp = path.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) return false;
  }
  fs::rename(temp, path, ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: help_compiler <source dir> <out zeb.hlp> <out zeb.idx>\n";
    return 2;
  }
  const fs::path sourceDir = argv[1];
  std::error_code ec;
  if (!fs::is_directory(sourceDir, ec)) {
    return Refuse({sourceDir.string(), 0, "is not a directory"});
  }

  std::vector<fs::path> sources;
  for (const auto& entry : fs::directory_iterator(sourceDir, ec)) {
    if (entry.is_regular_file() && entry.path().extension() == ".txt") {
      sources.push_back(entry.path());
    }
  }
  if (ec) return Refuse({sourceDir.string(), 0, "cannot be read: " + ec.message()});
  if (sources.empty()) return Refuse({sourceDir.string(), 0, "holds no help pages (*.txt)"});
  std::sort(sources.begin(), sources.end());

  std::vector<HelpPage> pages;
  std::map<std::string, std::string> topicSource;  // topic -> file that defined it
  for (const auto& path : sources) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) return Refuse({path.string(), 0, "cannot be read"});
    auto parsed = tellara::help::ParseHelpSource(path.string(), text.str());
    if (auto* e = std::get_if<SourceError>(&parsed)) return Refuse(*e);
    auto& page = std::get<HelpPage>(parsed);
    auto [it, fresh] = topicSource.emplace(page.topic, path.string());
    if (!fresh) {
      return Refuse(
          {path.string(), 1, "topic \"" + page.topic + "\" is already the topic of " + it->second});
    }
    pages.push_back(std::move(page));
  }

  std::string hlp;
  std::string idx;
  long nextRecord = 1;
  for (const auto& page : pages) {
    idx += tellara::help::IndexEntry(nextRecord, page);
    hlp += tellara::help::PageRecords(page);
    nextRecord += tellara::help::kPageLines;
  }
  if (!WriteFile(argv[2], hlp)) return Refuse({argv[2], 0, "cannot be written"});
  if (!WriteFile(argv[3], idx)) return Refuse({argv[3], 0, "cannot be written"});
  return 0;
}
