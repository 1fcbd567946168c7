// Hexadecimal value texts and the minute-of-day helper shared by every
// encoder of the timer's settings.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace weektimer {

// Upper-case hexadecimal text of `value`, zero-padded on the left to at least
// `digits` characters; longer only when the value needs more.
std::string ToHexText(unsigned value, int digits);

inline constexpr char HexDigitChars[] = "0123456789ABCDEF";

// The same digits written in place: the low `out.size()` digits of `value`,
// upper case, zero-padded, for a caller that builds a text of fixed width in
// a buffer of its own. Inline: the code text is a few hundred of them.
constexpr void WriteHexDigits(unsigned value, std::span<char> out) {
  // Filled from the last digit, so that nothing moves.
  for (auto digit = out.rbegin(); digit != out.rend(); ++digit, value >>= 4)
    *digit = HexDigitChars[value & 0xF];
}

// The minute of the day for a time: hour * 60 + minute (0..1439 when valid).
constexpr unsigned MinuteOfDay(unsigned hour, unsigned minute) { return hour * 60 + minute; }

// True when `text` is not empty and every character is 0-9 or A-F.
bool IsUpperHexText(std::string_view text);

// The value of a two-digit upper-case hex text such as "7F"; nothing when the
// text is not exactly that.
std::optional<unsigned> HexByteValue(std::string_view twoDigits);

// The bytes an upper-case hex text spells, two digits each, into `out`; false
// (with `out` partly written) unless the text is exactly 2 * out.size() such
// digits.
bool ReadUpperHexBytes(std::string_view digits, std::span<std::uint8_t> out);

}  // namespace weektimer
