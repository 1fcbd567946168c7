// The names a screen reader says for the window's controls: what each is
// and where, in the window's Russian. Every backend that can give a control
// a name takes it from here, through TToolkit::SetAccessibleName.
#pragma once

#include <string>

#include "settings/switch_interval.h"

namespace weektimer {

// The controls outside the interval panels that carry a name of their own.
enum TControlName {
  cnStartWeekday,
  cnStartHour,
  cnStartMinute,
  cnCorrection,
  cnSummary,
};

std::string ControlName(TControlName control);
// A time field of interval `number` (1..8): "Интервал 3, включить в, часов".
std::string IntervalFieldName(int number, TIntervalField field);
// A weekday box, Monday = 0: "Интервал 3, четверг".
std::string IntervalDayName(int number, int weekday);
// A status picture, its state in words: "Интервал 3: включение до отключения".
std::string IntervalStatusName(int number, TIntervalStatus status);

}  // namespace weektimer
