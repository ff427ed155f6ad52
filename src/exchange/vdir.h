// A vdir: a folder of card files, one contact a file, as vdirsyncer keeps
// it in step with a CardDAV server and khard and other programs read it.
// Only the files whose names end in ".vcf" are cards; a card TELLARA makes
// is named by its UID. A file is written beside its place under a name that
// does not end in ".vcf", flushed and renamed into place, so that no reader
// of the folder ever sees half a card or a card of TELLARA's that is not
// finished.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tellara {

inline constexpr std::string_view kCardFileEnding = ".vcf";
// The largest card file read: a card with a few photos in it.
inline constexpr std::uint64_t kCardFileLimit = std::uint64_t{16} << 20;

struct CardFile {
  std::string name;  // its name in the folder
  std::string text;  // the whole file
  // Why it could not be read (a link to nothing, too large, unreadable);
  // empty when `text` is the file.
  std::string problem;
};

// Whether an entry of a vdir is a card file by its name: it ends in ".vcf".
bool IsCardFileName(std::string_view name);

// The card files of the folder `vdir`, in the order of their names. A name
// that ends in ".vcf" but is no regular file is given with its problem.
std::vector<CardFile> ReadCardFiles(const std::string& vdir);

// The path of the card file `name` of `vdir`.
std::string CardFilePath(const std::string& vdir, const std::string& name);

// Writes the card files `cards` whole, in place of those there, all of
// them flushed to the disk before the first is put in place; a failure
// leaves each file the old one or the new one. A card file that is a link
// onto one of TELLARA's own files is refused. The caller has removed the
// leftovers of the vdir (RemoveLeftoverCardFiles).
void WriteCardFiles(const std::string& vdir, const std::vector<CardFile>& cards);
// Removes the card files `names` that are there, and flushes the removals
// to the disk.
void DeleteCardFiles(const std::string& vdir, const std::vector<std::string>& names);
// Removes the new files a writing stopped halfway left in `vdir`. The
// caller holds the TELLARA directory; no other copy of TELLARA syncs with
// the same vdir at the same time.
void RemoveLeftoverCardFiles(const std::string& vdir);

}  // namespace tellara
