#include "exchange/vdir.h"

#include "platform/files.h"
#include "platform/platform.h"

namespace tellara {
namespace {

// What a writing of a card file leaves beside it when it is stopped between
// creating the new file and renaming it.
constexpr std::string_view kLeftoverEnding = ".new";

}  // namespace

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
  platform::ReplaceFile(CardFilePath(vdir, name), text);
}

void DeleteCardFile(const std::string& vdir, const std::string& name) {
  platform::DeleteFile(CardFilePath(vdir, name));
}

void RemoveLeftoverCardFiles(const std::string& vdir) {
  for (const std::string& name : platform::FolderEntries(vdir)) {
    if (!name.ends_with(kLeftoverEnding)) continue;
    const std::string card = name.substr(0, name.size() - kLeftoverEnding.size());
    if (IsCardFileName(card)) platform::RemoveLeftoverNewFile(CardFilePath(vdir, card));
  }
}

}  // namespace tellara
