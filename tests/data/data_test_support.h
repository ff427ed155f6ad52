// Helpers for the data-file tests: contacts, data files made of them, and a
// console that keeps what was on a row at each flush.
#pragma once

#include <string>
#include <vector>

#include "data/record.h"
#include "platform/headless.h"

namespace tellara::testing {

inline ContactRecord Contact(const std::string& last, const std::string& first,
                             const std::string& who = "") {
  ContactRecord record;
  record.Set(Field::lastName, last);
  record.Set(Field::firstMiddle, first);
  record.Set(Field::who, who);
  return record;
}

inline ContactRecord Deleted(ContactRecord record) {
  record.Set(Field::lastName, std::string(1, deletedMark));
  return record;
}

inline std::string FileOf(const std::vector<ContactRecord>& records) {
  std::string bytes;
  for (const auto& r : records) bytes += r.bytes;
  return bytes;
}

// "Name007" style contacts, one per slot.
inline std::vector<ContactRecord> Numbered(int count, const std::string& stem = "Name") {
  std::vector<ContactRecord> out;
  for (int i = 1; i <= count; ++i) {
    std::string n = std::to_string(i);
    out.push_back(Contact(stem + std::string(3 - n.size(), '0') + n, "First", "who " + n));
  }
  return out;
}

// A headless console that keeps the text of one row at every flush, so that
// a test sees what a long pass showed while it ran.
class RowRecordingConsole : public platform::HeadlessConsole {
 public:
  explicit RowRecordingConsole(int row) : row_(row) {}
  void Flush() override {
    ++flushes;
    seen.push_back(RowText(row_));
  }
  std::vector<std::string> seen;

 private:
  int row_;
};

}  // namespace tellara::testing
