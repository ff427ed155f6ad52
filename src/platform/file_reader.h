// A file read from its start to its end a piece at a time, so that a large
// file (an import of thousands of cards) is never held whole in memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tellara::platform {

class FileReader {
 public:
  // Opens the file as ReadWholeFile does (only a regular file; a missing
  // one is failure 53); a file larger than `limit` is refused with failure
  // 75, as is one that grows past it while it is read.
  FileReader(const std::string& name, std::uint64_t limit, std::size_t pieceSize = 32768);
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  // The next piece of the file (at most the piece size), valid until the
  // next call; empty at its end.
  std::string_view Read();
  std::uint64_t Size() const { return size_; }

 private:
  int fd_ = -1;
  std::string name_;
  std::uint64_t limit_;
  std::uint64_t size_ = 0;
  std::uint64_t read_ = 0;
  std::string piece_;
};

}  // namespace tellara::platform
