// Helpers for the data-file tests: contacts, data files made of them, and a
// console that keeps what was on a row at each flush.
#pragma once

#include <string>
#include <vector>

#include "data/data_file.h"
#include "data/record.h"
#include "platform/headless.h"
#include "test_support.h"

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

// "Name007" style contacts, one per slot (three digits at least: "Name1000").
inline std::vector<ContactRecord> Numbered(int count, const std::string& stem = "Name") {
  std::vector<ContactRecord> out;
  for (int i = 1; i <= count; ++i) {
    std::string n = std::to_string(i);
    if (n.size() < 3) n.insert(0, 3 - n.size(), '0');
    out.push_back(Contact(stem + n, "First", "who " + std::to_string(i)));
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

// A scenario that starts from a data file of given contacts, scanned as at
// start-up, and reads back the slots of zeb.dat.
class ContactsTest : public ScenarioTest {
 protected:
  // Runs `screen` until it returns or the key script ends; true when it returned.
  template <typename Screen>
  bool Run(Screen screen) {
    try {
      screen();
      return true;
    } catch (const platform::KeyScriptExhausted&) {
      return false;
    }
  }
  bool Played(std::pair<int, int> tone) {
    for (const auto& t : Tones()) {
      if (t == tone) return true;
    }
    return false;
  }

  // Writes `records` as zeb.dat and scans it; the scan's sounds are dropped.
  void StartWith(const std::vector<ContactRecord>& records) {
    dir.Write("zeb.dat", FileOf(records));
    ScanDataFile();
    Tones().clear();
  }
  // The number of whole slots in zeb.dat.
  int Slots() const { return static_cast<int>(dir.Read("zeb.dat").size()) / kRecordLength; }
  // Slot n of zeb.dat as it is on disk.
  ContactRecord Slot(int n) const {
    ContactRecord record;
    record.bytes =
        dir.Read("zeb.dat").substr(static_cast<size_t>(n - 1) * kRecordLength, kRecordLength);
    return record;
  }
};

}  // namespace tellara::testing
