/*
 * Moves card files between a folder and CardFile values, with the platform layer doing the disk
 * work. IsCardFileName decides which entries a reading takes in, and CardFilePath builds the path
 * that both writing and deleting use.
 */
#include "exchange/vdir.h"

#include "core/file_names.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace tellara {

bool IsCardFileName(std::string_view name) {
  // The name must be longer than the ending and case counts: "a.vcf" is a card, while a bare
  // ".vcf" and "A.VCF" are not.
  return name.size() > kCardFileEnding.size() && name.ends_with(kCardFileEnding);
}

std::string CardFilePath(const std::string& vdir, const std::string& name) {
  // An empty folder name gives the bare card name, since a slash put before it would point at the
  // root folder.
  if (vdir.empty() || vdir.ends_with('/')) return vdir + name;
  return vdir + "/" + name;
}

std::vector<CardFile> ReadCardFiles(const std::string& vdir) {
  std::vector<CardFile> cards;
  for (platform::FolderFile& file :
       platform::ReadFolderFiles(vdir, IsCardFileName, kCardFileLimit)) {
    cards.push_back({std::move(file.name), std::move(file.bytes), std::move(file.problem)});
  }
  return cards;
}

void WriteCardFiles(const std::string& vdir, const std::vector<CardFile>& cards) {
  std::vector<std::pair<std::string, std::string>> files;
  files.reserve(cards.size());
  for (const CardFile& card : cards) files.emplace_back(CardFilePath(vdir, card.name), card.text);
  // Never through a link onto a file of TELLARA's own.
  platform::ReplaceFiles(files, kOwnFileNames);
}

void DeleteCardFiles(const std::string& vdir, const std::vector<std::string>& names) {
  for (const std::string& name : names) platform::DeleteFile(CardFilePath(vdir, name));
  // One flush after the loop covers all the removals; with no names the folder is not touched.
  if (!names.empty()) platform::FlushFolder(vdir);
}

void RemoveLeftoverCardFiles(const std::string& vdir) {
  platform::RemoveTemporaryFilesIn(vdir);
}

}  // namespace tellara
