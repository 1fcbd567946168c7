// The texts in which the command line and the settings file write times, days
// and corrections, read and written. Every reader checks the range and names
// the item in its error: a value is never clamped.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "settings/eeprom_image.h"
#include "settings/setting_text.h"

namespace weektimer {

struct TClockTime {
  unsigned Hour = 0;
  unsigned Minute = 0;
};

// "H:MM" or "HH:MM", 00:00..23:59. `item` names the value in errors, e.g.
// "interval 3: on time". Throws TCliError (usage error).
TClockTime ParseClockTime(std::string_view text, const std::string& item);

// A day name "mon".."sun" (any case), Monday = 0. Throws TCliError.
unsigned ParseWeekday(std::string_view text, const std::string& item);

// A comma list of day names and ranges such as "mon-fri,sun", or "none".
std::array<bool, DaysPerWeek> ParseDayList(std::string_view text, const std::string& item);

// A correction as the window's field writes it: decimal with an optional sign,
// "$hex" or "0xhex"; -99..999. Throws TCliError.
int ParseCorrection(std::string_view text, const std::string& item);

// -i N=ON-OFF[@DAYS] into interval N (1..8) of `settings`.
void ApplyIntervalOption(std::string_view text, TTimerSettings& settings);
// -s HH:MM[@DAY] into the start time.
void ApplyStartOption(std::string_view text, TTimerSettings& settings);

}  // namespace weektimer
