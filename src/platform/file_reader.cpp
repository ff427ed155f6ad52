/*
 * Streams a file through one reused buffer: the constructor checks its size and opens it, then
 * each Read refills the buffer and adds to a running total held against the limit.
 */
#include "platform/file_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_access.h"

namespace tellara::platform {

namespace {

[[noreturn]] void ThrowTooLarge(const std::string& name, std::uint64_t limit) {
  throw Failure{Failure::kPathFileAccess, 0,
                name + " is larger than such a file can be (at most " + std::to_string(limit) +
                    " bytes); TELLARA left it alone"};
}

}  // namespace

// A `pieceSize` of 0 would make the first Read look like the end of the file.
FileReader::FileReader(const std::string& name, std::uint64_t limit, std::size_t pieceSize)
    : name_(name), limit_(limit), piece_(pieceSize, '\0') {
  const detail::Located file = detail::Locate(name);
  if (!file.exists) ThrowSystemFailure(ENOENT, name);
  if (file.size > limit) ThrowTooLarge(name, limit);
  size_ = file.size;
  fd_ = detail::OpenRegular(name, file, O_RDONLY);
}

FileReader::~FileReader() {
  if (fd_ >= 0) ::close(fd_);
}

std::string_view FileReader::Read() {
  for (;;) {
    // May return less than a full piece before the end; only 0 bytes means the end.
    const ssize_t n = ::read(fd_, piece_.data(), piece_.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowSystemFailure(errno, name_);
    read_ += static_cast<std::uint64_t>(n);
    // Catches growth after the constructor's size check: with limit 100 and pieces of 64, a second
    // full piece makes 128 and throws, though the first was already handed out.
    if (read_ > limit_) ThrowTooLarge(name_, limit_);
    return std::string_view(piece_.data(), static_cast<size_t>(n));
  }
}

}  // namespace tellara::platform
