// Hexadecimal value texts and the minute-of-day helper shared by every
// encoder of the timer's settings.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace weektimer {

// Upper-case hexadecimal text of `value`, zero-padded on the left to at least
// `digits` characters (at most 8, the width of the largest value); longer only
// when the value needs more.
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

// The value of every character as a hex digit in either case, -1 for the
// others: a large firmware file has millions of digits.
inline constexpr std::array<std::int8_t, 256> HexDigitValues = [] {
  std::array<std::int8_t, 256> values{};
  values.fill(-1);
  for (std::size_t i = 0; i < 10; ++i) values['0' + i] = static_cast<std::int8_t>(i);
  for (std::size_t i = 0; i < 6; ++i) {
    values['A' + i] = static_cast<std::int8_t>(10 + i);
    values['a' + i] = static_cast<std::int8_t>(10 + i);
  }
  return values;
}();

constexpr int HexDigitValue(char c) { return HexDigitValues[static_cast<unsigned char>(c)]; }

// The bytes an upper-case hex text spells, two digits each, into `out`; false
// (with `out` partly written) unless the text is exactly 2 * out.size() such
// digits.
bool ReadUpperHexBytes(std::string_view digits, std::span<std::uint8_t> out);

}  // namespace weektimer
