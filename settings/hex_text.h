// Hexadecimal value texts and the minute-of-day helper shared by every
// encoder of the timer's settings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace weektimer {

// Upper-case hexadecimal text of `value`, zero-padded on the left to at least
// `digits` characters; longer only when the value needs more.
std::string ToHexText(unsigned value, int digits);

// The minute of the day for a time: hour * 60 + minute (0..1439 when valid).
constexpr unsigned MinuteOfDay(unsigned hour, unsigned minute) { return hour * 60 + minute; }

// True when `text` is not empty and every character is 0-9 or A-F.
bool IsUpperHexText(std::string_view text);

// The value of a two-digit upper-case hex text such as "7F"; nothing when the
// text is not exactly that.
std::optional<unsigned> HexByteValue(std::string_view twoDigits);

}  // namespace weektimer
