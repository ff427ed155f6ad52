// The system clock: today's date and the time of day in local time.
#pragma once

#include <string>

#include "platform/platform.h"

namespace tellara::platform {

class SystemClock : public Clock {
 public:
  std::string Today() override;
  int SecondsOfDay() override;
};

}  // namespace tellara::platform
