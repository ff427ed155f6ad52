// The data the benchmarks start TELLARA on: a file of made-up contacts.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "data/record.h"

namespace tellara::bench {

// `live` contacts with made-up names in no order, every second one in
// Shelbyville and the others in Springfield, and `marked` deleted slots
// spread among them: the bytes of a zeb.dat.
inline std::string ContactsFile(int live, int marked) {
  std::mt19937 random(1000);
  const char* lasts[] = {"Smith",   "Jones",  "van Dyke", "Miller", "O'Hara",   "Brown",
                         "Schmidt", "Garcia", "Lee",      "Nguyen", "Kowalski", "Rossi"};
  std::vector<std::string> slots;
  for (int i = 0; i < live; ++i) {
    ContactRecord record;
    record.Set(Field::lastName, std::string(lasts[random() % 12]) + std::to_string(random() % 97));
    record.Set(Field::firstMiddle, "First " + std::to_string(i));
    record.Set(Field::who, "colleague");
    record.Set(Field::homeCity, i % 2 == 1 ? "Shelbyville" : "Springfield");
    slots.push_back(record.bytes);
  }
  for (int i = 0; i < marked; ++i) {
    ContactRecord record;
    record.Set(Field::lastName, std::string(1, deletedMark));
    slots.insert(slots.begin() + static_cast<long>(random() % (slots.size() + 1)), record.bytes);
  }
  std::string bytes;
  for (const auto& s : slots) bytes += s;
  return bytes;
}

// `count` contacts with what a filled address book holds: names, one or two
// addresses, phones, e-mail, a birthday, family, remarks, some accents.
inline std::vector<ContactRecord> FilledContacts(int count) {
  const char* lasts[] = {"Smith",
                         "M\x81ller",
                         "van Dyke",
                         "O'Hara",
                         "Garc\xA1"
                         "a",
                         "Lee"};
  const char* cities[] = {"Springfield", "Atlanta", "K\x94ln",
                          "Montr\x82"
                          "al"};
  std::vector<ContactRecord> records;
  for (int i = 0; i < count; ++i) {
    ContactRecord r;
    const std::string n = std::to_string(i);
    r.Set(Field::lastName, std::string(lasts[i % 6]) + n);
    r.Set(Field::firstMiddle, "First " + n);
    r.Set(Field::who, "colleague from the club");
    r.Set(Field::birthMonth, "0" + std::to_string(1 + i % 9));
    r.Set(Field::birthDay, "1" + std::to_string(i % 10));
    r.Set(Field::birthYear, std::to_string(1940 + i % 60));
    r.Set(Field::company, "Acme Widgets, Inc.");
    r.Set(Field::job, "Engineer");
    r.Set(Field::homeStreet1, n + " Main Street");
    r.Set(Field::homeCity, cities[i % 4]);
    r.Set(Field::homeState, "GA");
    r.Set(Field::homeZip, "30303-" + n);
    r.Set(Field::homePhone, "(404) 555-" + n);
    r.Set(Field::homeEmailOther, "first" + n + "@example.com");
    if (i % 2 == 0) {
      r.Set(Field::workStreet1, "1 Commerce Plaza");
      r.Set(Field::workStreet2, "Suite " + n);
      r.Set(Field::workCity, "Atlanta");
      r.Set(Field::workState, "GA");
      r.Set(Field::workPhone, "(404) 555-9" + n);
      r.Set(Field::workFax, "(404) 555-8" + n);
    }
    r.Set(Field::spouseName, "Partner " + n);
    r.Set(Field::other1Name, "Child " + n);
    r.Set(Field::remarks, "met at the conference; likes tea, not coffee");
    r.Set(Field::codes, "AB");
    records.push_back(r);
  }
  return records;
}

// The bytes of a zeb.dat of `records`.
inline std::string FileOf(const std::vector<ContactRecord>& records) {
  std::string bytes;
  for (const ContactRecord& r : records) bytes += r.bytes;
  return bytes;
}

}  // namespace tellara::bench
