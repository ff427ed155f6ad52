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

// The time now in UTC as a vCard's REV writes it: "20260102T030405Z".
std::string UtcTimestamp();

}  // namespace tellara::platform
