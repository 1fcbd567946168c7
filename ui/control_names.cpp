/*
 * Builds each name from fixed Russian words and keeps no state. Controls outside the interval
 * panels get a whole phrase from a switch; those of an interval get a shared prefix with its
 * number, then words picked from a table by position.
 */
#include "ui/control_names.h"

#include <array>

namespace weektimer {

namespace {

std::string Interval(int number) { return "Интервал " + std::to_string(number); }

}  // namespace

std::string ControlName(TControlName control) {
  switch (control) {
    case cnStartWeekday:
      return "Время при сбросе, день недели";
    case cnStartHour:
      return "Время при сбросе, часов";
    case cnStartMinute:
      return "Время при сбросе, минут";
    case cnCorrection:
      return "Коррекция хода";
    case cnSummary:
      return "Код EEPROM";
  }
  return {};
}

std::string IntervalFieldName(int number, TIntervalField field) {
  // Indexed by the field's enum value, so the table must keep the order of TIntervalField.
  static constexpr std::array<const char*, 4> Fields = {
      ", включить в, часов", ", включить в, минут", ", отключить в, часов", ", отключить в, минут"};
  return Interval(number) + Fields[field];
}

std::string IntervalDayName(int number, int weekday) {
  static constexpr std::array<const char*, DaysPerWeek> Days = {
      "понедельник", "вторник", "среда", "четверг", "пятница", "суббота", "воскресенье"};
  // The lookup has no bounds check, so `weekday` must be 0 to 6; 3 gives "четверг".
  return Interval(number) + ", " + Days[static_cast<std::size_t>(weekday)];
}

std::string IntervalStatusName(int number, TIntervalStatus status) {
  static constexpr std::array<const char*, 4> States = {
      // By TIntervalStatus.
      "дни не выбраны", "включение равно отключению", "включение до отключения",
      "включение после отключения"};
  return Interval(number) + ": " + States[status];
}

}  // namespace weektimer
