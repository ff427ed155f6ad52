#include "exchange/vdir.h"

#include "core/file_names.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace tellara {

bool IsCardFileName(std::string_view name) {
  return name.size() > kCardFileEnding.size() && name.ends_with(kCardFileEnding);
}

std::string CardFilePath(const std::string& vdir, const std::string& name) {
  if (vdir.empty() || vdir.ends_with('/')) return vdir + name;
  return vdir + "/" + name;
}

std::vector<CardFile> ReadCardFiles(const std::string& vdir) {
  std::vector<CardFile> cards;
  for (const std::string& name : platform::FolderEntries(vdir)) {
    if (!IsCardFileName(name)) continue;
    CardFile card{name, "", ""};
    try {
      card.text = platform::ReadWholeFile(CardFilePath(vdir, name), kCardFileLimit);
    } catch (const Failure& failure) {
      card.problem = failure.detail;
    }
    cards.push_back(std::move(card));
  }
  return cards;
}

void WriteCardFile(const std::string& vdir, const std::string& name, const std::string& text) {
  // Never through a link onto a file of TELLARA's own.
  platform::NewFile file(CardFilePath(vdir, name), kOwnFileNames);
  file.Append(text);
  file.Commit(true);
}

void DeleteCardFile(const std::string& vdir, const std::string& name) {
  platform::DeleteFile(CardFilePath(vdir, name));
}

void RemoveLeftoverCardFiles(const std::string& vdir) {
  platform::RemoveTemporaryFilesIn(vdir);
}

}  // namespace tellara
