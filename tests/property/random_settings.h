// Random timer settings for property tests: every field in its range, with
// the ends of each range drawn far more often than chance would, since that
// is where the encoders break.
#pragma once

#include <cstdint>
#include <random>

#include "settings/eeprom_image.h"

namespace weektimer::testing {

class TRandomSettings {
 public:
  explicit TRandomSettings(std::uint32_t seed) : generator_(seed) {}
  TTimerSettings Next();

 private:
  // first..last, each end with a chance of 1 in 8.
  int Between(int first, int last);
  std::mt19937 generator_;
};

}  // namespace weektimer::testing
