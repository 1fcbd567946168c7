/*
 * Writes clock times with two digits per part and holds the weekday keys in the order of the day
 * mask's bits.
 */
#include "settings/setting_text.h"

namespace weektimer {

const std::array<std::string_view, DaysPerWeek> DayKeys = {"mon", "tue", "wed", "thu",
                                                           "fri", "sat", "sun"};

std::string ClockTimeText(unsigned hour, unsigned minute) {
  auto two = [](unsigned v) {
    // The second % 10 keeps the tens to one digit: 7 gives "07".
    return std::string(1, char('0' + v / 10 % 10)) + char('0' + v % 10);
  };
  return two(hour) + ":" + two(minute);
}

}  // namespace weektimer
