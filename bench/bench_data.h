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

}  // namespace tellara::bench
