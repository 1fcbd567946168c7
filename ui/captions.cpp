#include "ui/captions.h"

#include <array>

namespace weektimer {

std::string IntervalCaption(int number) { return "Интервал " + std::to_string(number); }

std::string NoSuchFolderText(std::string_view folder) {
  return "Папка «" + std::string(folder) + "» не существует.";
}

std::string DialogFailedText(std::string_view code) {
  return "Окно выбора файла закрылось из-за ошибки (код 0x" + std::string(code) + ").";
}

std::string ControlName(TControlName control) {
  switch (control) {
    case cnStartTimeBox:
      return std::string(StartTimeCaption);
    case cnCorrectionBox:
      return std::string(CorrectionCaption);
    case cnStartWeekday:
      return "Время при сбросе, день недели";
    case cnStartHour:
      return "Время при сбросе, часов";
    case cnStartMinute:
      return "Время при сбросе, минут";
    case cnCorrection:
      return std::string(CorrectionCaption);
    case cnSummary:
      return std::string(CodeCaption);
  }
  return {};
}

std::string IntervalFieldName(int number, TIntervalField field) {
  static constexpr std::array<const char*, 4> Fields = {
      ", включить в, часов", ", включить в, минут", ", отключить в, часов", ", отключить в, минут"};
  return IntervalCaption(number) + Fields[field];
}

std::string IntervalDayName(int number, int weekday) {
  static constexpr std::array<const char*, DaysPerWeek> Days = {
      "понедельник", "вторник", "среда", "четверг", "пятница", "суббота", "воскресенье"};
  return IntervalCaption(number) + ", " + Days[static_cast<std::size_t>(weekday)];
}

std::string IntervalStatusName(int number, TIntervalStatus status) {
  static constexpr std::array<const char*, 4> States = {
      // By TIntervalStatus.
      "дни не выбраны", "включение равно отключению", "включение до отключения",
      "включение после отключения"};
  return IntervalCaption(number) + ": " + States[status];
}

}  // namespace weektimer
