/*
 * Limits the start time, encodes start time, weekday and correction as hex value texts, and
 * converts corrections to and from the text people read. The encoders don't check ranges: the
 * widths of 4 and 2 digits are minimums, so callers must pass values within limits to get a text
 * of fixed width.
 */
#include "settings/start_correction.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "settings/hex_text.h"

namespace weektimer {

const std::array<std::string_view, 7> WeekdayNames = {
    "Понедельник", "Вторник", "Среда", "Четверг", "Пятница", "Суббота", "Воскресенье",
};

// Returns the replacement only when one is needed; an empty result means the value can stay as it
// is.
std::optional<unsigned> ClampStartHour(unsigned value) {
  if (value >= 24) return 23u;
  return std::nullopt;
}

std::optional<unsigned> ClampStartMinute(unsigned value) {
  if (value >= 60) return 59u;
  return std::nullopt;
}

std::string StartTimeText(const TStartTime& start) {
  // 07:30 is minute 450, written "01C2".
  return ToHexText(MinuteOfDay(start.StartHour, start.StartMinute), 4);
}

std::string StartWeekdayText(const TStartTime& start) { return ToHexText(start.StartWeekday, 2); }

// Subtracting turns the sign round: a negative correction gives a word above CorrectionZeroWord, a
// positive one a word below it.
unsigned CorrectionWord(const TRateCorrection& correction) {
  return static_cast<unsigned>(CorrectionZeroWord - correction.CorrectionSteps);
}

std::string CorrectionText(const TRateCorrection& correction) {
  return ToHexText(CorrectionWord(correction), 4);
}

double CorrectionSecondsPerDay(const TRateCorrection& correction) {
  return correction.CorrectionSteps * SecondsPerCorrectionStep;
}

// Writes the number without an exponent: the scientific form supplies 15 digits and a power of
// ten, and the point is then placed by hand and trailing zeros of the fraction dropped. Negative
// zero also gives "0".
std::string SecondsText(double value) {
  if (value == 0.0) return "0";
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");

  // Scientific form with 15 significant digits, correctly rounded and free of
  // the C locale: d.dddddddddddddde[+-]XX
  char buffer[64];
#if defined(__cpp_lib_to_chars)
  // 14 digits after the point and one before it make 15. The sign is left out here and put back at
  // the end.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                              std::chars_format::scientific, 14);
  std::string_view sci(buffer, static_cast<std::size_t>(result.ptr - buffer));
#else
  // The web edition's C++ library has no to_chars for floating point; its
  // printf gives the same digits, and that program never leaves the C locale.
  const int length = std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
  std::string_view sci(buffer, static_cast<std::size_t>(length));
#endif
  const auto ePos = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, ePos))
    if (c != '.') digits += c;
  // The copy gives atoi the terminating null a view lacks; atoi also accepts the leading "+" of an
  // exponent such as "+01".
  const int exponent = std::atoi(std::string(sci.substr(ePos + 1)).c_str());

  // Place the decimal point: `exponent + 1` integer digits.
  std::string integerPart, fraction;
  const int integerDigits = exponent + 1;
  // For 0.0864 the exponent is -2, so integerDigits is -1 and one zero goes before the digits: "0"
  // and "0864...".
  if (integerDigits <= 0) {
    integerPart = "0";
    fraction = std::string(static_cast<std::size_t>(-integerDigits), '0') + digits;
  } else if (const auto count = static_cast<std::size_t>(integerDigits); count >= digits.size()) {
    // The number is larger than its digits reach: exponent 20 needs 21 integer digits, so six
    // zeros follow the 15.
    integerPart = digits + std::string(count - digits.size(), '0');
  } else {
    // For 12.5 the exponent is 1, so two digits go before the point and the rest after it.
    integerPart = digits.substr(0, count);
    fraction = digits.substr(count);
  }
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();

  std::string text = value < 0 ? "-" : "";
  text += integerPart;
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

// Reads decimal with an optional sign, or unsigned hex after "$" or "0x": "-12" gives -12, "$1F"
// gives 31. A sign and a hex prefix exclude each other, so "-$5" fails at the "$". The limits on
// correction steps are not applied here.
std::optional<int> ParseCorrectionText(std::string_view text) {
  int base = 10;
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  } else if (!text.empty() && text[0] == '$') {
    base = 16;
    text.remove_prefix(1);
  } else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  // Also catches a sign or prefix with nothing after it.
  if (text.empty()) return std::nullopt;
  long long value = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return std::nullopt;
    value = value * base + digit;
    // Tested after each digit, so value never grows far enough to overflow long long, however long
    // the text. The bound applies before the sign, so the lowest int, -2147483648, is refused too.
    if (value > std::numeric_limits<int>::max()) return std::nullopt;
  }
  return static_cast<int>(negative ? -value : value);
}

}  // namespace weektimer
