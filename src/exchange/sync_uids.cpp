#include "exchange/sync_uids.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>

#include "platform/files.h"

namespace tellara {

std::vector<std::string> UidsOfRecords(const std::vector<ContactRecord>& records) {
  return std::vector<std::string>(records.size());
}

void KeepUidsOfRecords(const std::vector<ContactRecord>&, const std::vector<std::string>&) {}

std::string NewUid() {
  std::uint8_t bytes[16];
  for (size_t got = 0; got < sizeof bytes;) {
    const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      platform::ThrowSystemFailure(errno, "the random numbers of a new UID");
    }
    got += static_cast<size_t>(n);
  }
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // the RFC 4122 variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string uid;
  for (size_t i = 0; i < sizeof bytes; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) uid += '-';
    uid += kHex[bytes[i] >> 4];
    uid += kHex[bytes[i] & 0x0F];
  }
  return uid;
}

}  // namespace tellara
