/*
 * Parses the texts of times, days and corrections, and applies the -i and -s options to the
 * settings. The option functions cut their text at the separators and hand the pieces to the
 * parsers, which the settings file reader calls as well. A text that does not fit ends in Fail,
 * which throws, so code after a check can rely on it.
 */
#include "cli/setting_values.h"

#include <algorithm>
#include <cctype>

#include "cli/cli_error.h"
#include "cli/messages.h"

namespace weektimer {

namespace {

// Throws a usage error; ApplySettingsJson catches it and throws it again as a file error with the
// source in front.
[[noreturn]] void Fail(const std::string& message) { throw TCliError(esUsageError, message); }

// Empty text is refused, so a missing number never reads as 0. The unsigned char parameter
// matters: std::isdigit is undefined for negative values, which bytes above 0x7F can be as plain
// char.
bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Needs text that passed AllDigits, and does not check for overflow: callers limit the length to
// two digits first.
unsigned DigitsValue(std::string_view text) {
  unsigned value = 0;
  for (char c : text) value = value * 10 + static_cast<unsigned>(c - '0');
  return value;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

std::string Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return std::string(text);
}

// Whether `text` is written as a correction is, in any of its forms, whatever
// its size: decimal with an optional sign, "$hex" or "0xhex".
bool HasCorrectionForm(std::string_view text) {
  auto digitsOnly = [](std::string_view digits, bool hex) {
    return !digits.empty() && std::all_of(digits.begin(), digits.end(), [hex](unsigned char c) {
      return hex ? std::isxdigit(c) != 0 : std::isdigit(c) != 0;
    });
  };
  // After a sign only decimal digits count, so "-$10" does not have the form of a correction.
  if (text.starts_with('+') || text.starts_with('-')) return digitsOnly(text.substr(1), false);
  if (text.starts_with('$')) return digitsOnly(text.substr(1), true);
  if (text.starts_with("0x") || text.starts_with("0X")) return digitsOnly(text.substr(2), true);
  return digitsOnly(text, false);
}

[[noreturn]] void FailCorrectionRange(const std::string& item, const std::string& value) {
  Fail(CorrectionOutOfRangeMessage(item, value));
}

}  // namespace

TClockTime ParseClockTime(std::string_view text, const std::string& item) {
  const auto colon = text.find(':');
  // Without a colon this takes the whole text, which the check below then refuses.
  const auto hours = text.substr(0, colon);
  const auto minutes =
      colon == std::string_view::npos ? std::string_view{} : text.substr(colon + 1);
  // Checks the form only: "7:30" passes, "7:5" and " 07:30" do not. "24:00" passes here and fails
  // the range check, which has its own message.
  if (colon == std::string_view::npos || !AllDigits(hours) || hours.size() > 2 ||
      !AllDigits(minutes) || minutes.size() != 2)
    Fail(NotATimeMessage(item, text));
  TClockTime time{DigitsValue(hours), DigitsValue(minutes)};
  if (time.Hour >= 24 || time.Minute >= 60)
    Fail(TimeOutOfRangeMessage(item, time.Hour, time.Minute));
  return time;
}

unsigned ParseWeekday(std::string_view text, const std::string& item) {
  const auto key = Lower(Trimmed(text));
  for (unsigned day = 0; day < DayKeys.size(); ++day)
    if (key == DayKeys[day]) return day;
  Fail(UnknownDayMessage(item, text));
}

std::array<bool, DaysPerWeek> ParseDayList(std::string_view text, const std::string& item) {
  std::array<bool, DaysPerWeek> days{};
  // "none" counts only as the whole text; inside a list it is looked up as a day name.
  if (Lower(Trimmed(text)) == "none") return days;
  if (Trimmed(text).empty()) Fail(NoDaysMessage(item));
  std::size_t begin = 0;
  // With <= a trailing comma still yields a last, empty part: in "mon," begin becomes 4, the size
  // of the text, and the empty part is refused as an unknown day. After the real last part begin
  // is size + 1 and the loop ends.
  while (begin <= text.size()) {
    const auto end = std::min(text.find(',', begin), text.size());
    const auto part = text.substr(begin, end - begin);
    const auto dash = part.find('-');
    if (dash == std::string_view::npos) {
      days[ParseWeekday(part, item)] = true;
    } else {
      // A range runs forward through the week and may wrap: sat-mon is
      // Saturday, Sunday and Monday.
      const unsigned first = ParseWeekday(part.substr(0, dash), item);
      const unsigned last = ParseWeekday(part.substr(dash + 1), item);
      // The end test comes after the day is set, so "mon-mon" sets one day, and "tue-mon" runs 1
      // to 6, then 0, the whole week.
      for (unsigned day = first;; day = (day + 1) % DaysPerWeek) {
        days[day] = true;
        if (day == last) break;
      }
    }
    begin = end + 1;
  }
  return days;
}

int ParseCorrection(std::string_view text, const std::string& item) {
  const auto trimmed = Trimmed(text);
  const auto value = ParseCorrectionText(trimmed);
  if (!value) {
    // Tell a number too large for any field apart from text that is no number.
    if (HasCorrectionForm(trimmed)) FailCorrectionRange(item, trimmed);
    Fail(CorrectionNotANumberMessage(item, text));
  }
  // The message gives the parsed value in decimal: "$400" is reported as 1024.
  if (*value < MinCorrectionSteps || *value > MaxCorrectionSteps)
    FailCorrectionRange(item, std::to_string(*value));
  return *value;
}

void ApplyIntervalOption(std::string_view text, TTimerSettings& settings) {
  const auto equals = text.find('=');
  const auto number = text.substr(0, equals);
  if (equals == std::string_view::npos || !AllDigits(number)) Fail(IntervalOptionFormMessage(text));
  // The length is tested first, so DigitsValue sees at most two digits and cannot overflow. "08"
  // is accepted as 8, "008" is refused.
  if (number.size() > 2 || DigitsValue(number) < 1 || DigitsValue(number) > IntervalCount)
    Fail(IntervalNumberOutOfRangeMessage(number));
  const unsigned n = DigitsValue(number);
  const std::string item = IntervalItem(n);

  auto rest = text.substr(equals + 1);
  // The days are split off before the dash is looked for, since they may hold dashes too: in
  // "3=07:30@mon-fri" the only dash belongs to the days, and the missing off time is noticed.
  const auto at = rest.find('@');
  const auto times = rest.substr(0, at);
  const auto dash = times.find('-');
  if (dash == std::string_view::npos) Fail(IntervalTimesFormMessage(item, rest));
  const auto on = ParseClockTime(times.substr(0, dash), IntervalTimeItem(n, true));
  const auto off = ParseClockTime(times.substr(dash + 1), IntervalTimeItem(n, false));

  auto& interval = settings.Intervals[n - 1];
  interval.OnHour = on.Hour;
  interval.OnMinute = on.Minute;
  interval.OffHour = off.Hour;
  interval.OffMinute = off.Minute;
  // Without "@" the days are cleared, not kept: the option replaces the whole interval, including
  // what the settings file gave.
  interval.Days = at == std::string_view::npos ? std::array<bool, DaysPerWeek>{}
                                               : ParseDayList(rest.substr(at + 1), item);
}

void ApplyStartOption(std::string_view text, TTimerSettings& settings) {
  const auto at = text.find('@');
  const auto time = ParseClockTime(text.substr(0, at), StartTimeItem);
  settings.Start.StartHour = time.Hour;
  settings.Start.StartMinute = time.Minute;
  // Without "@" the weekday keeps its earlier value, unlike the days of an interval.
  if (at != std::string_view::npos)
    settings.Start.StartWeekday = ParseWeekday(text.substr(at + 1), StartWeekdayItem);
}

}  // namespace weektimer
