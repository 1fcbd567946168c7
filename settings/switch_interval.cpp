/*
 * Turns one switching interval into its minute-of-day times, day mask, hex texts and status. The
 * texts and the status are computed from those numbers, so out-of-range fields have to be replaced
 * through ClampInterval first, which reports one broken limit per call.
 */
#include "settings/switch_interval.h"

#include "settings/hex_text.h"

namespace weektimer {

unsigned TSwitchInterval::OnTime() const { return MinuteOfDay(OnHour, OnMinute); }
unsigned TSwitchInterval::OffTime() const { return MinuteOfDay(OffHour, OffMinute); }

unsigned TSwitchInterval::DayMask() const {
  unsigned mask = 0;
  // Monday and Sunday set bits 0 and 6: 1 + 64 = 65, text "41".
  for (std::size_t day = 0; day < DaysPerWeek; ++day)
    if (Days[day]) mask |= 1u << day;
  return mask;
}

std::optional<TIntervalClamp> ClampInterval(const TSwitchInterval& interval) {
  if (interval.OnHour >= 24) return TIntervalClamp{ifOnHour, 23};
  if (interval.OnMinute >= 60) return TIntervalClamp{ifOnMinute, 59};
  if (interval.OffHour >= 24) return TIntervalClamp{ifOffHour, 23};
  if (interval.OffMinute >= 60) return TIntervalClamp{ifOffMinute, 59};
  return std::nullopt;
}

std::string IntervalText(const TSwitchInterval& interval, TIntervalText index) {
  switch (index) {
    case itOnTime:
      return ToHexText(interval.OnTime(), 4);
    case itOffTime:
      return ToHexText(interval.OffTime(), 4);
    case itDays:
      return ToHexText(interval.DayMask(), 2);
  }
  return {};
}

// The empty mask is tested first, so a default interval gives stNoDays although its times are
// equal.
TIntervalStatus IntervalStatus(const TSwitchInterval& interval) {
  if (interval.DayMask() == 0) return stNoDays;
  if (interval.OnTime() == interval.OffTime()) return stOnEqualsOff;
  return interval.OnTime() < interval.OffTime() ? stOnBeforeOff : stOnAfterOff;
}

}  // namespace weektimer
