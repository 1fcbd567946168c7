#include "settings/hex_text.h"

#include <algorithm>

namespace weektimer {

namespace {
constexpr char HexDigits[] = "0123456789ABCDEF";

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::string ToHexText(unsigned value, int digits) {
  int needed = 1;
  while (needed < 8 && value >> 4 * needed != 0) ++needed;
  // Filled from the last digit, so that nothing moves: every value of the
  // code text passes through here.
  std::string text(static_cast<std::size_t>(std::max(needed, digits)), '0');
  for (auto digit = text.rbegin(); value != 0; ++digit, value >>= 4) *digit = HexDigits[value & 0xF];
  return text;
}

bool IsUpperHexText(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (DigitValue(c) < 0) return false;
  return true;
}

std::optional<unsigned> HexByteValue(std::string_view twoDigits) {
  if (twoDigits.size() != 2 || !IsUpperHexText(twoDigits)) return std::nullopt;
  return static_cast<unsigned>(DigitValue(twoDigits[0]) * 16 + DigitValue(twoDigits[1]));
}

}  // namespace weektimer
