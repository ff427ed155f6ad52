// What makes a file unreadable for import: the line and what is wrong there.
#pragma once

#include <string>

namespace tellara {

struct FileDamage {
  int line = 0;
  std::string message;
};

}  // namespace tellara
