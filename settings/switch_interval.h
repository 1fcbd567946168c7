// One switching interval of the weekly schedule: its fields, the limit rules
// that entered values go through, its three value texts and its status.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace weektimer {

constexpr int IntervalCount = 8;
constexpr int DaysPerWeek = 7;

// Weekdays are numbered Monday = 0 ... Sunday = 6: the bit numbers of a day
// mask and the value of the start weekday.
struct TSwitchInterval {
  unsigned OnHour = 0;
  unsigned OnMinute = 0;
  unsigned OffHour = 0;
  unsigned OffMinute = 0;
  std::array<bool, DaysPerWeek> Days{};  // Monday first

  unsigned OnTime() const;
  unsigned OffTime() const;
  unsigned DayMask() const;  // 0..127; 0 marks an unused interval

  bool operator==(const TSwitchInterval&) const = default;
};

// The three texts in which an interval leaves the settings model, addressed
// by index.
enum TIntervalText { itOnTime = 0, itOffTime = 1, itDays = 2 };

enum TIntervalStatus { stNoDays, stOnEqualsOff, stOnBeforeOff, stOnAfterOff };

// The four time fields of an interval, in the order the limit rules check them.
enum TIntervalField { ifOnHour, ifOnMinute, ifOffHour, ifOffMinute };

// A broken limit: which field, and the value that replaces it.
struct TIntervalClamp {
  TIntervalField Field;
  unsigned Value;
  bool operator==(const TIntervalClamp&) const = default;
};

// The first limit the interval breaks (on-hour, on-minute, off-hour,
// off-minute), or nothing when all four fields are in range. The caller
// writes the replacement back and computes again, so two offending fields
// are replaced one after the other.
std::optional<TIntervalClamp> ClampInterval(const TSwitchInterval& interval);

// Text `index` of an interval that passed ClampInterval: 4 digits for the
// times, 2 for the day mask.
std::string IntervalText(const TSwitchInterval& interval, TIntervalText index);

TIntervalStatus IntervalStatus(const TSwitchInterval& interval);

}  // namespace weektimer
