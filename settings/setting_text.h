// The settings' values as the command line and its settings file write
// them: clock times and the keys of the weekdays.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "settings/switch_interval.h"

namespace weektimer {

// "HH:MM".
std::string ClockTimeText(unsigned hour, unsigned minute);

// The short English names, Monday first: "mon" ... "sun".
extern const std::array<std::string_view, DaysPerWeek> DayKeys;

}  // namespace weektimer
