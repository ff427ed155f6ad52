// A file of fixed-length records numbered from 1, whose records are never
// left torn by a write that fails.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

#include "platform/file_access.h"

namespace tellara::platform {

using detail::Calls;
using detail::Locate;
using detail::Located;
using detail::OpenRegular;
using detail::WriteAll;

RecordFile::RecordFile(RecordFile&& other) noexcept
    : fd_(other.fd_), recordLength_(other.recordLength_), name_(std::move(other.name_)) {
  // The source gives up the descriptor; otherwise its destructor would close the file this object
  // now uses.
  other.fd_ = -1;
}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  // Moving an object onto itself would otherwise close its own file.
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    recordLength_ = other.recordLength_;
    name_ = std::move(other.name_);
    other.fd_ = -1;
  }
  return *this;
}

RecordFile::~RecordFile() {
  Close();
}

void RecordFile::Open(const std::string& name, int recordLength, bool create) {
  Close();
  const Located file = Locate(name);
  if (!file.exists && !create) ThrowSystemFailure(ENOENT, name);
  name_ = name;
  recordLength_ = recordLength;
  // O_EXCL makes creation fail if the file has appeared since Locate looked.
  fd_ = OpenRegular(name, file, O_RDWR | (file.exists ? 0 : O_CREAT | O_EXCL));
}

void RecordFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  // With -1 here a repeated Close does nothing, so Open, move assignment and the destructor may
  // call it at any time.
  fd_ = -1;
}

// Repeats pread after short reads and EINTR; at the end of the file the result is shorter than
// `size`, possibly empty, and no error is thrown.
std::string RecordFile::ReadAt(std::uint64_t at, size_t size) const {
  std::string out(size, '\0');
  size_t done = 0;
  while (done < out.size()) {
    const ssize_t got =
        ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(at + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      ThrowSystemFailure(errno, name_);
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  out.resize(done);
  return out;
}

// With records of 128 bytes, n = 3 and count = 2 read 256 bytes from offset 256.
std::string RecordFile::ReadRange(long n, long count) const {
  return ReadAt(static_cast<std::uint64_t>(n - 1) * recordLength_,
                static_cast<size_t>(recordLength_) * static_cast<size_t>(count));
}

void RecordFile::Write(long n, const std::string& bytes) {
  if (n < 1) throw Failure{Failure::kBadRecordNumber, 0, name_ + ": bad record number"};
  const std::uint64_t at = static_cast<std::uint64_t>(n - 1) * recordLength_;
  // Taken before writing, since both the saved bytes and the truncation depend on it. With
  // 128-byte records and a 300-byte file, writing record 3 starts at 256: 44 old bytes are saved,
  // and a failure puts them back and cuts the file to 300.
  const std::uint64_t oldLength = Length();
  // What the write covers of the file as it is, to be put back should it fail.
  const std::string old =
      at < oldLength
          ? ReadAt(at, static_cast<size_t>(std::min<std::uint64_t>(bytes.size(), oldLength - at)))
          : std::string();
  if (WriteAll(fd_, bytes.data(), bytes.size(), at)) return;
  // Kept now, because the calls that undo the write may change errno.
  const int err = errno;
  WriteAll(fd_, old.data(), old.size(), at);
  if (at + bytes.size() > oldLength) Calls().Truncate(fd_, oldLength);
  ThrowSystemFailure(err, name_);
}

std::uint64_t RecordFile::Length() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) ThrowSystemFailure(errno, name_);
  return static_cast<std::uint64_t>(st.st_size);
}

}  // namespace tellara::platform
