// The settings file: JSON, UTF-8, every key optional, unknown keys refused.
//
//   { "intervals": [ { "on": "07:30", "off": "08:15", "days": ["mon", "fri"] } ],
//     "start": { "time": "00:00", "weekday": "mon" },
//     "correction": 0 }
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "settings/eeprom_image.h"

namespace weektimer {

// A settings file is a few hundred bytes; a larger one is refused unread, so
// that its parse cannot take the memory of many times its size.
constexpr std::size_t MaxSettingsFileSize = std::size_t{1} << 20;

// Applies the file's settings on top of `settings`. `source` names the file in
// errors; any error throws TCliError with esFileError. A key given twice is
// an error, and so is a number that no number type here can hold.
void ApplySettingsJson(std::string_view text, const std::string& source, TTimerSettings& settings);

// The settings file of `settings` with all eight intervals, ending in a newline.
std::string SettingsJson(const TTimerSettings& settings);

}  // namespace weektimer
