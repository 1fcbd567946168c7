// Every word the window shows, in its Russian, once and by name: captions,
// labels, buttons, dialog titles and filters, and the words the backends put
// on their own boxes and dialogs. The weekday names stand with the settings
// (WeekdayNames). The last part is the names a screen reader says for the
// controls: what each is and where; every backend that can give a control a
// name takes it from here, through TToolkit::SetAccessibleName.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "settings/switch_interval.h"

namespace weektimer {

// ---------------------------------------------------------------- the window

// The caption before the publisher's web address.
constexpr std::string_view WindowCaptionWords = "Калькулятор для недельного таймера на 8 интервалов ";
// The box of interval `number` (1..8): "Интервал 3".
std::string IntervalCaption(int number);
constexpr std::string_view OnHeading = "Включить в";
constexpr std::string_view OffHeading = "Отключить в";
constexpr std::string_view HoursUnit = "часов";
constexpr std::string_view MinutesUnit = "минут";
// Over the weekday boxes, Monday first.
constexpr std::array<std::string_view, DaysPerWeek> DayLetters = {"П", "В", "С", "Ч", "П", "С", "В"};
constexpr std::string_view StartTimeCaption = "Время при сбросе";
constexpr std::string_view CorrectionCaption = "Коррекция хода";
constexpr std::string_view CorrectionUnit = "секунд в сутки";
constexpr std::string_view CodeCaption = "Код EEPROM";
constexpr std::string_view SaveButtonCaption = "Сохранить HEX код для файла прошивки";
constexpr std::string_view OpenButtonCaption = "Загрузить из файла…";
constexpr std::string_view WriteButtonCaption = "Записать в файл прошивки…";

// The box of the program's information switch.
constexpr std::string_view InfoText = "Сделано на C++.";
constexpr std::string_view InfoTitle = "Info";

// ---------------------------------------------------------------- dialogs

constexpr std::string_view SaveDialogTitle = "Сохранение конфигурации";
constexpr std::string_view SaveFailedTitle = "Ошибка сохранения";
constexpr std::string_view OpenDialogTitle = "Загрузка конфигурации";
constexpr std::string_view WriteDialogTitle = "Запись в файл прошивки";
constexpr std::string_view AnyFileFilter = "All";  // the save dialog's one filter
constexpr std::string_view HexAndCodeFilesFilter = "Файлы HEX и кода";
constexpr std::string_view HexFilesFilter = "Файлы HEX";
constexpr std::string_view AllFilesFilter = "Все файлы";

// The buttons of the message boxes and questions.
constexpr std::string_view YesButton = "Да";
constexpr std::string_view NoButton = "Нет";
constexpr std::string_view OkButton = "ОК";
// The page's message box has always said it in Latin letters.
constexpr std::string_view PageOkButton = "OK";

// Qt's file dialogs: the file list's size units, byte first, and the type of
// a folder; the save dialog's refusal of a folder that does not exist.
constexpr std::array<std::string_view, 5> FileSizeUnits = {"байт", "КБ", "МБ", "ГБ", "ТБ"};
constexpr std::string_view FolderType = "Папка";
std::string NoSuchFolderText(std::string_view folder);

// Windows' file dialogs, when they fail.
constexpr std::string_view DialogPathTooLongText = "Путь к выбранному файлу слишком длинный.";
constexpr std::string_view DialogBadNameText = "Недопустимое имя файла.";
// `code`: the dialog's error code in hex digits.
std::string DialogFailedText(std::string_view code);

// ---------------------------------------------------------------- names

// The controls outside the interval panels that carry a name of their own.
enum TControlName {
  cnStartTimeBox,
  cnStartWeekday,
  cnStartHour,
  cnStartMinute,
  cnCorrectionBox,
  cnCorrection,
  cnSummary,
};

std::string ControlName(TControlName control);
// A time field of interval `number` (1..8): "Интервал 3, включить в, часов".
std::string IntervalFieldName(int number, TIntervalField field);
// A weekday box, Monday = 0: "Интервал 3, четверг".
std::string IntervalDayName(int number, int weekday);
// A status picture, its state in words: "Интервал 3: включение до отключения".
std::string IntervalStatusName(int number, TIntervalStatus status);

}  // namespace weektimer
