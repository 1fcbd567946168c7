#include "settings/hex_text.h"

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
  std::string text;
  do {
    text.insert(text.begin(), HexDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  if (static_cast<int>(text.size()) < digits) text.insert(0, digits - text.size(), '0');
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
