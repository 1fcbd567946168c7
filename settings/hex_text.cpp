#include "settings/hex_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace weektimer {

namespace {
// The value of an upper-case hex digit, -1 for every other character: the
// image text is read back through here after every change.
int DigitValue(char c) { return c >= 'a' ? -1 : HexDigitValue(c); }
}  // namespace

std::string ToHexText(unsigned value, int digits) {
  constexpr int MaxDigits = 2 * sizeof(unsigned);
  const int needed = std::max(1, static_cast<int>(std::bit_width(value) + 3) / 4);
  const int width = std::min(std::max(needed, digits), MaxDigits);
  // Every value text of the code goes through here: all digits at once into
  // a buffer, and the text made from its last `width` in one step.
  char buffer[MaxDigits];
  WriteHexDigits(value, buffer);
  return std::string(buffer + MaxDigits - width, static_cast<std::size_t>(width));
}

bool ReadUpperHexBytes(std::string_view digits, std::span<std::uint8_t> out) {
  if (digits.size() != 2 * out.size()) return false;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const int high = DigitValue(digits[2 * i]), low = DigitValue(digits[2 * i + 1]);
    if ((high | low) < 0) return false;
    out[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return true;
}

}  // namespace weektimer
