/*
 * Turns raw setting values into readable text. ItemValueText first tests a value against its
 * item's range, then hands usable ones to the clock, day or correction formatting and shows the
 * others in hex with a reason.
 */
#include "settings/setting_text.h"

#include "settings/hex_text.h"

namespace weektimer {

const std::array<std::string_view, DaysPerWeek> DayKeys = {"mon", "tue", "wed", "thu",
                                                           "fri", "sat", "sun"};

std::string ClockTimeText(unsigned hour, unsigned minute) {
  auto two = [](unsigned v) {
    // Keeps the last two decimal digits: 7 gives "07", and 123 would give "23".
    return std::string(1, char('0' + v / 10 % 10)) + char('0' + v % 10);
  };
  return two(hour) + ":" + two(minute);
}

std::string DayName(unsigned day) {
  // at() throws std::out_of_range for a day above 6.
  std::string name(DayKeys.at(day));
  name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name;
}

std::string LongDayName(unsigned day) {
  static constexpr std::array<std::string_view, DaysPerWeek> names = {
      "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
  return std::string(names.at(day));
}

std::string DaysText(unsigned dayMask) {
  std::string text;
  for (unsigned day = 0; day < DaysPerWeek; ++day) {
    // Bit 0 is Monday: mask 0x13 has bits 0, 1 and 4 set and gives "Mon Tue Fri". Bits above 6 are
    // ignored.
    if (!(dayMask >> day & 1)) continue;
    // Appended piece by piece: GCC 12 at -O3 takes "" + a temporary for an
    // overlapping copy (-Wrestrict).
    if (!text.empty()) text += ' ';
    text += DayName(day);
  }
  return text.empty() ? "none" : text;
}

std::string ItemValueText(const TEepromItem& item, std::optional<unsigned> value) {
  if (!value) return "missing";
  const unsigned v = *value;
  // Decided before formatting, since the helpers don't report a bad value in words: 1440 would
  // read "24:00", and weekday 7 would make DayName throw.
  const bool usable = ItemValueUsable(item, v);
  switch (item.Kind) {
    case ikOnTime:
    case ikOffTime:
    case ikStartTime:
      // Times are minutes of the day: 450 is 7 * 60 + 30, so "07:30".
      return usable ? ClockTimeText(v / 60, v % 60) : "0x" + ToHexText(v, 4) + ", not a time";
    case ikDays:
      return usable ? DaysText(v) : "0x" + ToHexText(v, 2) + ", not a day mask";
    case ikStartWeekday:
      return usable ? DayName(v) : "0x" + ToHexText(v, 2) + ", not a weekday";
    case ikCorrection:
      return usable ? std::to_string(CorrectionStepsOfWord(v)) + " steps (" + ToHexText(v, 4) + ")"
                    : "word 0x" + ToHexText(v, 4) + ", out of range";
    case ikFiller:
      return ToHexText(v >> 16 & 0xFF, 2) + " " + ToHexText(v >> 8 & 0xFF, 2) + " " +
             ToHexText(v & 0xFF, 2);
  }
  return {};
}

}  // namespace weektimer
