// Every word the window shows, in its Russian, once and by name: captions,
// labels, buttons, dialog titles and filters, and the words the backends put
// on their own boxes and dialogs. The weekday names stand with the settings
// (WeekdayNames). The last part is the names a screen reader says for the
// controls: what each is and where; every backend that can give a control a
// name takes it from here, through TToolkit::SetAccessibleName.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_reader.h"
#include "files/file_writer.h"
#include "firmware/eeprom_decode.h"
#include "firmware/file_refusal.h"
#include "firmware/firmware_decode.h"
#include "firmware/hex_file.h"
#include "settings/switch_interval.h"
#include "ui/toolkit/toolkit.h"

namespace weektimer {

// ---------------------------------------------------------------- the window

// The caption before the publisher's web address.
constexpr std::string_view WindowCaptionWords =
    "Калькулятор для недельного таймера на 8 интервалов ";
// The box of interval `number` (1..8): "Интервал 3".
std::string IntervalCaption(int number);
constexpr std::string_view OnHeading = "Включить в";
constexpr std::string_view OffHeading = "Отключить в";
constexpr std::string_view HoursUnit = "часов";
constexpr std::string_view MinutesUnit = "минут";
// Over the weekday boxes, Monday first.
constexpr std::array<std::string_view, DaysPerWeek> DayLetters = {"П", "В", "С", "Ч",
                                                                  "П", "С", "В"};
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

// ---------------------------------------------------------------- messages

// What the window says about a firmware or code file: the reader's
// refusals, the findings in the EEPROM region and the lines PIC tools would
// refuse.

// "строка 12: неверная контрольная сумма 0x9F, ожидалась 0x9E",
// "строка 3, столбец 10: «G» — не шестнадцатеричная цифра".
std::string HexErrorText(const THexReadError& error);

// "нет байта EEPROM 0x4228: интервал 6, время включения",
// "время включения интервала 3 — 24:00, больше 23:59",
// "коррекция 1200 вне пределов −99…999".
std::string FindingText(const TEepromFinding& finding);

// "строка 1: не запись Intel HEX (вставленный заголовок?)".
std::string LineFindingText(const TLineFinding& finding);

// Why a whole file is refused: "файл пуст",
// "0x4201: в области EEPROM — слова программы, а не байты EEPROM: файл для
// другой микросхемы?".
std::string FileRefusalText(const TFileRefusal& refusal);

// Why a file past the reader's limit is refused: "17,0 МиБ — таких больших
// прошивок PIC16 не бывает (предел — 16 МиБ)"; for one whose size is not
// known, that was read past the limit, "больше 16 МиБ — …".
std::string FirmwareTooLargeText(std::optional<std::uint64_t> size);

// "1, 9, 12".
std::string LineNumbersText(const std::vector<std::size_t>& numbers);

// The reason of a failed write, with what became of the old content.
std::string FailureText(const TWriteFailure& failure);
// Why a file could not be read, in the window's words where there are some.
std::string ReadFailureText(const TFileRead& read);
// The file was not the one asked about any more.
constexpr std::string_view FileChangedMeanwhileText = "файл изменился, пока был открыт вопрос";
// Added to a failed write whose old backup could not be put back.
std::string BackupNotRestoredText(std::string_view backup, std::string_view why);
// Why the browser did not write a chosen file.
std::string ChosenFileFailureText(const TChosenFileFailure& failure);

// The last sentence of a question about replacing a file: what becomes of
// its old content. Kept as `backup`; written in place by the browser, with
// no `backupName` beside it; or a copy downloaded under `name`.
std::string KeptBackupSentence(std::string_view backup);
std::string NoBackupInPlaceSentence(std::string_view backupName);
std::string DownloadInsteadSentence(std::string_view name);

// The save button's texts: a failed save, and the question before a
// firmware is replaced by the code (its sentence about the old content follows).
std::string CodeNotSavedText(std::string_view path, std::string_view why);
std::string ReplaceFirmwareQuestion(std::string_view path);

// The program started with more than one file.
std::string TooManyFilesText(const std::vector<std::string>& paths);
// Opening a file: the start of the message when nothing was loaded (the
// reasons follow), and when the settings came with warnings (they follow).
std::string NotLoadedText(std::string_view path);
std::string LoadedButText(std::string_view path);

// Writing into a firmware file: the start of a refusal (the reason
// follows), the settings already there, and the written file: with its
// `backup`, written in place with no `backupName`, or downloaded as `name`.
std::string NotWrittenText(std::string_view path);
std::string AlreadyWrittenText(std::string_view path);
std::string WrittenWithBackupText(std::string_view path, std::string_view backup);
std::string WrittenInPlaceText(std::string_view path, std::string_view backupName);
std::string DownloadedText(std::string_view name);
// The questions before the write, each followed by its sentences and the
// one about the old content: into a code file (`heading`: it has one, which
// goes), and into a firmware, with what changes.
std::string CodeFileQuestion(std::string_view path, bool heading);
std::string WriteQuestion(std::string_view path, std::size_t rewrittenLines,
                          std::size_t addedRecords);
constexpr std::string_view DroppedByteOrderMarkSentence =
    "\nМетка порядка байтов UTF-8 в начале файла будет удалена.";
std::string DroppedTextLinesSentence(const std::vector<std::size_t>& lines);

}  // namespace weektimer
