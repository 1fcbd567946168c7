// The clock's start time with its weekday, and the clock-rate correction.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace weektimer {

// The clock time and weekday the timer takes after a reset.
struct TStartTime {
  unsigned StartHour = 0;
  unsigned StartMinute = 0;
  unsigned StartWeekday = 0;  // Monday = 0 ... Sunday = 6
  bool operator==(const TStartTime&) const = default;
};

// The clock-rate correction in correction steps, -99..999.
struct TRateCorrection {
  int CorrectionSteps = 0;
  bool operator==(const TRateCorrection&) const = default;
};

constexpr int MinCorrectionSteps = -99;
constexpr int MaxCorrectionSteps = 999;
// The correction word of no correction; a step more takes one off it.
constexpr int CorrectionZeroWord = 0x8000;

// Seconds per day that one correction step amounts to, exactly as written.
constexpr double SecondsPerCorrectionStep = 2.6367;

// The seven weekday names in list order (UTF-8); the position is the weekday.
extern const std::array<std::string_view, 7> WeekdayNames;

// 23 when the hour is 24 or more, otherwise nothing.
std::optional<unsigned> ClampStartHour(unsigned value);
// 59 when the minute is 60 or more, otherwise nothing.
std::optional<unsigned> ClampStartMinute(unsigned value);

// Four digits of the start minute of the day; the time must be in range.
std::string StartTimeText(const TStartTime& start);
// Two digits of the start weekday.
std::string StartWeekdayText(const TStartTime& start);

// 32768 - CorrectionSteps: below 0x8000 for a positive correction.
unsigned CorrectionWord(const TRateCorrection& correction);
// The steps a correction word stands for: CorrectionWord read backwards.
constexpr int CorrectionStepsOfWord(unsigned word) {
  return CorrectionZeroWord - static_cast<int>(word);
}
std::string CorrectionText(const TRateCorrection& correction);
double CorrectionSecondsPerDay(const TRateCorrection& correction);

// A real number in plain decimal notation, rounded to 15 significant digits
// (half to even), trailing zeros dropped, "." as the separator whatever the
// locale: 10 steps give "26.367".
std::string SecondsText(double value);

// The number a correction text spells: decimal digits with an optional "+" or
// "-", or hexadecimal after "$" or "0x" (letters in either case). Nothing when
// the text is not one of these forms or its value does not fit an int.
std::optional<int> ParseCorrectionText(std::string_view text);

}  // namespace weektimer
