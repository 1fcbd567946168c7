#include "tests/property/random_settings.h"

namespace weektimer::testing {

int TRandomSettings::Between(int first, int last) {
  // Plain modulo rather than a distribution: the same seed gives the same
  // cases with every standard library.
  switch (generator_() % 8) {
    case 0:
      return first;
    case 1:
      return last;
    default:
      return first + static_cast<int>(generator_() % static_cast<unsigned>(last - first + 1));
  }
}

TTimerSettings TRandomSettings::Next() {
  // The fields that hold no sign.
  auto any = [this](int first, int last) { return static_cast<unsigned>(Between(first, last)); };
  TTimerSettings settings;
  for (auto& interval : settings.Intervals) {
    interval.OnHour = any(0, 23);
    interval.OnMinute = any(0, 59);
    interval.OffHour = any(0, 23);
    interval.OffMinute = any(0, 59);
    const unsigned mask = any(0, 127);
    for (std::size_t day = 0; day < DaysPerWeek; ++day) interval.Days[day] = (mask >> day) & 1u;
  }
  settings.Start.StartHour = any(0, 23);
  settings.Start.StartMinute = any(0, 59);
  settings.Start.StartWeekday = any(0, DaysPerWeek - 1);
  settings.Correction.CorrectionSteps = Between(MinCorrectionSteps, MaxCorrectionSteps);
  return settings;
}

}  // namespace weektimer::testing
