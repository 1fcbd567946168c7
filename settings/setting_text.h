// The settings' values as people read them: clock times, day names and day
// lists, and an EEPROM item's value with what is wrong with it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "settings/eeprom_layout.h"

namespace weektimer {

// "HH:MM".
std::string ClockTimeText(unsigned hour, unsigned minute);

// The short English names, Monday first: "mon" ... "sun".
extern const std::array<std::string_view, DaysPerWeek> DayKeys;

// "Mon" ... "Sun" for weekday 0..6, and "Monday" ... "Sunday".
std::string DayName(unsigned day);
std::string LongDayName(unsigned day);

// "Mon Tue Fri" for a day mask, "none" for 0.
std::string DaysText(unsigned dayMask);

// An item's value: "07:30", "Mon Tue", "Sun", "-5 steps (8005)",
// "FF FF FF";
// a value the firmware cannot use in hex with what is wrong ("0x05A0, not a
// time"); "missing" for nothing.
std::string ItemValueText(const TEepromItem& item, std::optional<unsigned> value);

}  // namespace weektimer
