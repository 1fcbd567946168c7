/*
 * Builds the Russian texts the user meets: the names of controls, the reasons why a file cannot be
 * read, used or written, and the questions and results around a save. The functions keep no state
 * between calls; each makes a new string from its arguments, mostly by choosing words by an enum
 * value. Small helpers format numbers, times and EEPROM items, and the public functions put them
 * into sentences. Some texts begin or end with a line break or a colon because another text is
 * meant to be joined there, so those characters are part of how the pieces fit together.
 */
#include "ui/captions.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

#include "firmware/hex_reader.h"
#include "firmware/hex_record.h"
#include "firmware/part_family.h"
#include "intel_hex/records.h"
#include "settings/eeprom_layout.h"
#include "settings/hex_text.h"
#include "settings/start_correction.h"

namespace weektimer {

std::string IntervalCaption(int number) { return "Интервал " + std::to_string(number); }

std::string NoSuchFolderText(std::string_view folder) {
  return "Папка «" + std::string(folder) + "» не существует.";
}

// The code is passed without its prefix, which is added here: "3002" reads as 0x3002.
std::string DialogFailedText(std::string_view code) {
  return "Окно выбора файла закрылось из-за ошибки (код 0x" + std::string(code) + ").";
}

// The correction's box and its field share one caption. A value outside the enum falls through the
// switch and gives an empty name.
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
  // Indexed by the TIntervalField value without a range check, so the order here must stay that of
  // the enum: hour and minute of switching on, then hour and minute of switching off.
  static constexpr std::array<const char*, 4> Fields = {
      ", включить в, часов", ", включить в, минут", ", отключить в, часов", ", отключить в, минут"};
  return IntervalCaption(number) + Fields[field];
}

std::string IntervalDayName(int number, int weekday) {
  // Weekday 0 is Monday and 6 is Sunday: interval 2 with weekday 6 gives "Интервал 2,
  // воскресенье". The index is not checked, so a weekday outside 0 to 6 must not get here.
  static constexpr std::array<const char*, DaysPerWeek> Days = {
      "понедельник", "вторник", "среда", "четверг", "пятница", "суббота", "воскресенье"};
  return IntervalCaption(number) + ", " + Days[static_cast<std::size_t>(weekday)];
}

std::string IntervalStatusName(int number, TIntervalStatus status) {
  // A new status needs its text at the matching place, since the enum value is the index.
  static constexpr std::array<const char*, 4> States = {
      // By TIntervalStatus.
      "дни не выбраны", "включение равно отключению", "включение до отключения",
      "включение после отключения"};
  return IntervalCaption(number) + ": " + States[status];
}

// ---------------------------------------------------------------- messages

namespace {

// Where the timer looks, said after a part that is not it.
constexpr std::string_view ClassicSettingsPlace =
    "а настройки таймера лежат по адресу 0x4200 только на классических PIC16";

// U+2212, the minus sign of Russian texts.
constexpr std::string_view Minus = "\u2212";

// The value is narrowed to unsigned before it is formatted, so this suits bytes and short
// addresses; the messages about addresses that can be longer use HexAddressText.
std::string HexText(std::uint64_t value, int digits) {
  return "0x" + ToHexText(static_cast<unsigned>(value), digits);
}

// The sign is put before the magnitude by hand because to_string would write an ASCII hyphen: -99
// becomes "−99". Zero and positive numbers get no sign.
std::string SignedText(int value) {
  return value < 0 ? std::string(Minus) + std::to_string(-value) : std::to_string(value);
}

// A minute count as a clock time, also past the end of the day: "24:00".
std::string MinutesText(unsigned minutes) {
  // The minute is padded to two digits by the choice of separator, the hour is not: 605 gives
  // "10:05". Hours do not wrap at midnight, so 1440 gives "24:00" and an unusable time stays
  // recognisable as too large.
  const auto minute = minutes % 60;
  return std::to_string(minutes / 60) + (minute < 10 ? ":0" : ":") + std::to_string(minute);
}

// The item as the subject of a sentence: "время включения интервала 3".
std::string ItemSubject(const TEepromItem& item) {
  // Built for every item, but used just for the three kinds that belong to an interval; the start
  // time, its weekday, the correction and the filler ignore Interval.
  const auto interval = " интервала " + std::to_string(item.Interval);
  switch (item.Kind) {
    case ikOnTime:
      return "время включения" + interval;
    case ikOffTime:
      return "время отключения" + interval;
    case ikDays:
      return "дни недели" + interval;
    case ikStartTime:
      return "время при сбросе";
    case ikStartWeekday:
      return "день недели при сбросе";
    case ikCorrection:
      return "коррекция";
    case ikFiller:
      return "заполнитель";
  }
  return {};
}

// The item as a label: "интервал 6, время включения".
std::string ItemLabel(const TEepromItem& item) {
  // The interval leads here, where ItemSubject puts it last. Items outside the intervals have a
  // single wording, so the default case takes it from ItemSubject.
  const auto interval = "интервал " + std::to_string(item.Interval) + ", ";
  switch (item.Kind) {
    case ikOnTime:
      return interval + "время включения";
    case ikOffTime:
      return interval + "время отключения";
    case ikDays:
      return interval + "дни недели";
    default:
      return ItemSubject(item);
  }
}

// The value found and the limit it passes, both from the layout table.
std::string UnusableText(const TEepromItem& item, unsigned value) {
  // Apart from the correction, the kinds are worded as "larger than the maximum", so the text fits
  // a value above MaxValue. A time of 1500 minutes against a maximum of 1439 reads "25:00, больше
  // 23:59".
  const unsigned max = item.MaxValue;
  switch (item.Kind) {
    case ikOnTime:
    case ikOffTime:
    case ikStartTime:
      return ItemSubject(item) + " — " + MinutesText(value) + ", больше " + MinutesText(max);
    case ikDays:
      return ItemSubject(item) + " — " + HexText(value, 2) + ", больше " + HexText(max, 2);
    case ikStartWeekday:
      return ItemSubject(item) + " — " + std::to_string(value) + ", больше " + std::to_string(max);
    // The one kind that names both limits, so the same sentence serves a word too low and a word
    // too high. The maximum word comes first because it gives the lowest number of steps, which
    // makes the range read upwards.
    case ikCorrection: {
      // The word counts down from CorrectionZeroWord: the highest word is the fewest steps.
      auto steps = [](unsigned word) {
        // If the zero word were 1000, word 1010 would give −10 steps and word 990 would give 10.
        // The cast to int comes before the subtraction, so that words above the zero word give a
        // negative number and do not wrap round.
        return SignedText(CorrectionZeroWord - static_cast<int>(word));
      };
      return "коррекция " + steps(value) + " вне пределов " + steps(max) + "…" +
             steps(item.MinValue);
    }
    // A filler byte has no range to name; FindingText words it under fkFillerByte. Here it ends in
    // the empty string below.
    case ikFiller:
      break;
  }
  return {};
}

// A character of a record as the command line names it: «G», or the byte
// of one that does not print.
std::string CharacterText(std::uint64_t code) {
  // Printable ASCII runs from 0x20 to 0x7E: 0x47 is shown as «G», 0x90 as a byte in hex. A lone
  // byte from 0x80 up, put in as a character, would make the message invalid UTF-8.
  if (code >= 0x20 && code < 0x7F) return "«" + std::string(1, static_cast<char>(code)) + "»";
  return "байт " + HexText(code, 2);
}

// What Value and OtherValue hold depends on Kind: a character, a number of digits or bytes, a
// checksum or a record type. Whoever fills in the error must match the case read here. The place
// in the file is not part of this text; HexErrorText puts it in front.
std::string HexReason(const THexReadError& error) {
  switch (error.Kind) {
    case heBadCharacter:
      return CharacterText(error.Value) + " — не шестнадцатеричная цифра";
    case heOddDigits:
      return "нечётное число шестнадцатеричных цифр (" + std::to_string(error.Value) + ")";
    // An Intel HEX record without data still has its count, two address bytes, type and checksum,
    // hence a minimum length.
    case heTooShort:
      return "запись слишком короткая: в ней байтов — " + std::to_string(error.Value) +
             ", а нужно не меньше " + std::to_string(RecordOverhead);
    // Value is the count the record states, OtherValue the data bytes the line really holds. The
    // first is shown in hex, as it stands in the record, the second in decimal.
    case heCountMismatch:
      return "число байтов записи " + HexText(error.Value, 2) +
             " не совпадает со строкой: байтов данных в ней — " + std::to_string(error.OtherValue);
    case heBadChecksum:
      return "неверная контрольная сумма " + HexText(error.Value, 2) + ", ожидалась " +
             HexText(error.OtherValue, 2);
    case heUnknownType:
      return "неизвестный тип записи " + HexText(error.Value, 2);
    // Any type other than rtExtendedSegment is worded as the linear kind, so no third record type
    // may be reported under this kind.
    case heBadAddressRecord:
      return std::string(error.Value == rtExtendedSegment
                             ? "неверная запись расширенного адреса сегмента"
                             : "неверная запись расширенного линейного адреса") +
             ": в ней должны быть число байтов 2 и смещение 0000";
    // OtherLine is the line of the end record, while the error's own Line is that of the record
    // found after it.
    case heAfterEnd:
      return "запись после записи конца файла в строке " + std::to_string(error.OtherLine) +
             ": два файла соединены? Загрузчики читают только до первой записи конца файла";
    case heNoEnd:
      return "нет записи конца файла (:00000001FF)";
    // Value is the byte given on the error's own line and OtherValue the one given on OtherLine
    // for the same address. Swapping them would send the user to the wrong line.
    case heConflict:
      return "адрес " + HexAddressText(error.Address) + " задан здесь как " +
             HexText(error.Value, 2) + ", а в строке " + std::to_string(error.OtherLine) +
             " — как " + HexText(error.OtherValue, 2);
    case heTextLine:
      return "не запись Intel HEX (вставленный заголовок?)";
    case heTooLong:
      return "строка длиннее " + std::to_string(MaxHexLineLength) +
             " символов (в записи Intel HEX их не больше " + std::to_string(MaxRecordLength) + ")";
  }
  return "файл Intel HEX с ошибкой";
}

}  // namespace

std::string HexErrorText(const THexReadError& error) {
  std::string place = "строка " + std::to_string(error.Line);
  if (error.Kind == heBadCharacter) place += ", столбец " + std::to_string(error.Column);
  return place + ": " + HexReason(error);
}

// Item is dereferenced for fkMissingByte and fkUnusableValue without a check, so findings of these
// two kinds must carry one. The other kinds are worded from Address and Value alone, or from
// neither.
std::string FindingText(const TEepromFinding& finding) {
  const auto address = HexText(finding.Address, 4);
  switch (finding.Kind) {
    // The region named spans 0x60 = 96 file addresses. Each EEPROM byte is followed by a pad byte
    // that should be 0x00, which leaves 48 bytes of EEPROM.
    case fkNoRegion:
      return "в файле нет ни одного байта области EEPROM 0x4200…0x425F";
    case fkMissingByte:
      return "нет байта EEPROM " + address + ": " + ItemLabel(*finding.Item);
    case fkUnusableValue:
      return UnusableText(*finding.Item, finding.Value);
    case fkFillerByte:
      return "байт заполнителя " + address + " — " + HexText(finding.Value, 2) + " вместо 0xFF";
    case fkMissingPad:
      return "нет байта " + address + " после байта EEPROM";
    case fkPadByte:
      return "байт " + address + " после байта EEPROM — " + HexText(finding.Value, 2) +
             " вместо 0x00";
  }
  return "ошибка в области EEPROM " + address;
}

std::string LineFindingText(const TLineFinding& finding) {
  auto line = "строка " + std::to_string(finding.Line);
  switch (finding.Kind) {
    case lkTextLine:
      return line + ": не запись Intel HEX (вставленный заголовок?)";
    case lkBlanksAround:
      return line + ": пробелы вокруг записи";
    case lkByteOrderMark:
      return FileRefusalText({frByteOrderMark});
    case lkBlankLine:
      return line + " пустая: некоторые загрузчики (gpsim) на ней останавливаются";
    // Two lines are named: the one with the text, from the prefix, and the end record before it,
    // from EndLine.
    case lkTextAfterEnd:
      return line + ": текст после записи конца файла в строке " + std::to_string(finding.EndLine) +
             "; загрузчики его не читают";
  }
  return line;
}

// Address is read for frPic18, frAboveClassic and frProgramWords and must be set for them. The
// other kinds can be passed with the kind alone, as LineFindingText does.
std::string FileRefusalText(const TFileRefusal& refusal) {
  switch (refusal.Kind) {
    case frEmpty:
      return "файл пуст";
    case frNotIntelHex:
      return "это не файл Intel HEX (строка 1 не начинается с «:»)";
    case frByteOrderMark:
      return "строка 1 начинается с метки порядка байтов UTF-8, которую загрузчики PIC не читают";
    // The address decides what is named as the sign of a PIC18: its data EEPROM if IsPic18Eeprom
    // says so, otherwise its configuration.
    case frPic18:
      return "это прошивка для PIC18: в ней " +
             std::string(IsPic18Eeprom(refusal.Address) ? "EEPROM данных" : "конфигурация") +
             " по адресу " + HexAddressText(refusal.Address) + ", " +
             std::string(ClassicSettingsPlace);
    case frEnhancedMidRange:
      return "это прошивка для PIC16 среднего класса с расширенным ядром (PIC16F1xxx): его EEPROM "
             "данных — по адресу 0x1E000, " +
             std::string(ClassicSettingsPlace);
    case frAboveClassic:
      return "в файле данные за пределами адресов классических PIC16, по адресу " +
             HexAddressText(refusal.Address) + ": это прошивка для другой микросхемы, " +
             std::string(ClassicSettingsPlace);
    case frSplitBytes:
      return "файл похож на половину раздельного файла младших и старших байтов (INHX8S); "
             "выберите объединённый файл (INHX8M или INHX32)";
    case frProgramWords:
      return HexText(refusal.Address, 4) +
             ": в области EEPROM — слова программы, а не байты EEPROM: файл для другой "
             "микросхемы?";
  }
  return {};
}

std::string LineNumbersText(const std::vector<std::size_t>& numbers) {
  std::string text;
  // The separator goes before each number but the first: 3, 7 and 12 give "3, 7, 12". An empty
  // list gives an empty string.
  for (const auto number : numbers) text += (text.empty() ? "" : ", ") + std::to_string(number);
  return text;
}

// Without a size the text says just that the file is larger than the limit. The limit is shown in
// whole MiB, so a MaxFirmwareSize that is no multiple of a MiB would be shown too low.
std::string FirmwareTooLargeText(std::optional<std::uint64_t> size) {
  constexpr std::uint64_t MiB = std::uint64_t{1} << 20;
  const std::string limit = std::to_string(MaxFirmwareSize / MiB) + " МиБ";
  std::string amount = "больше " + limit;
  if (size) {
    // Rounded down, as the command line says it, so that a file just past
    // the limit does not read as the limit.
    const auto tenths = *size * 10 / MiB;
    // Integer arithmetic with a decimal comma, as Russian writes it: 21495808 bytes give 205
    // tenths and so "20,5 МиБ".
    amount = std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) + " МиБ";
  }
  return amount + " — таких больших прошивок PIC16 не бывает (предел — " + limit + ")";
}

std::string FailureText(const TWriteFailure& failure) {
  // The reasons a save meets, in the window's words; the system's own words
  // for the rest (on Windows only they come in the user's language, and only
  // where it is installed).
  static constexpr std::pair<TFileFault, std::string_view> Reasons[] = {
      {ffNoPermission, "нет прав на запись"},
      {ffReadOnly, "файл только для чтения"},
      {ffNoSpace, "на диске нет места"},
      {ffNoSuchFolder, "такой папки нет"},
      {ffNameTooLong, "слишком длинное имя"},
      {ffIsFolder, "это папка"},
      {ffReadOnlyFileSystem, "диск доступен только для чтения"},
      {ffBusy, "файл или устройство заняты"},
      {ffHeldOpen, "файл открыт другой программой"},
      {ffNotRegularFile, "это не обычный файл"},
      {ffLinkLoop, "символические ссылки замкнуты в кольцо"},
      {ffNoName, "не задано имя файла"},
      {ffNoTemporaryFile, "не удалось создать временный файл рядом с файлом"},
  };
  // The table is searched by fault, so its order does not matter. A fault without an entry is not
  // an error: its text is then the system's own, from failure.Reason.
  const auto* known = std::find_if(std::begin(Reasons), std::end(Reasons), [&](const auto& reason) {
    return reason.first == failure.Fault;
  });
  std::string text = known != std::end(Reasons) ? std::string(known->second) : failure.Reason;
  // These additions follow the reason whether it came from the table or from the system.
  // OldContent has one value at a time, so at most one of the two sentences about the old content
  // appears.
  if (!failure.LinkedTo.empty()) text += " (ссылка ведёт к " + failure.LinkedTo + ")";
  if (failure.OldContent == ocWrittenBack) text += "; прежнее содержимое файла восстановлено";
  if (failure.OldContent == ocLost) text += "; прежнее содержимое файла восстановить не удалось";
  return text;
}

// The cases that need other words than a failed write are settled first, and the rest is left to
// FailureText. Missing is asked before Fault, so it decides whatever the fault says.
std::string ReadFailureText(const TFileRead& read) {
  if (read.Missing) return "такого файла нет";
  if (read.Fault == ffTooLarge) return FirmwareTooLargeText(read.Size);
  if (read.Fault == ffOther) return read.Reason;
  // Must stay ahead of the call to FailureText, whose table speaks of the right to write for the
  // same fault.
  if (read.Fault == ffNoPermission) return "нет прав на чтение";
  // Only the fault and the reason are carried over; a read has no old content to report on.
  TWriteFailure failure;
  failure.Fault = read.Fault;
  failure.Reason = read.Reason;
  return FailureText(failure);
}

// Begins with a line break, so it can be joined to the end of another message.
std::string BackupNotRestoredText(std::string_view backup, std::string_view why) {
  return "\nПрежний файл " + std::string(backup) + " не восстановлен: " + std::string(why);
}

std::string KeptBackupSentence(std::string_view backup) {
  return "Прежняя версия сохранится в файле\n" + std::string(backup);
}

// Takes the backup's name rather than a path: the sentence is about a file that will not exist.
std::string NoBackupInPlaceSentence(std::string_view backupName) {
  return "Этот браузер запишет выбранный файл сам, на его месте. Файла " + std::string(backupName) +
         " с прежней версией не будет: страница в браузере не может создать файл рядом с "
         "выбранным.";
}

std::string DownloadInsteadSentence(std::string_view name) {
  return "Этот браузер не может записать выбранный файл: он скачает записанную копию в свою "
         "папку загрузок под именем " +
         std::string(name) +
         ", а если файл с таким именем там уже есть, может изменить имя (например, добавить "
         "к нему номер). Выбранный файл останется как был.";
}

std::string ChosenFileFailureText(const TChosenFileFailure& failure) {
  // Added for the faults that leave the file untouched. It is left out for cfGone, where no file
  // is at the old place, and for cfNotReadBack, where the file has already been written; there the
  // promise would be false.
  static constexpr std::string_view Unchanged = "\nФайл остался как был.";
  switch (failure.Fault) {
    case cfRefused:
      return "браузер не получил разрешения на запись в этот файл" + std::string(Unchanged);
    case cfGone:
      return "файла больше нет на прежнем месте (переименован, перенесён или удалён?)";
    case cfChanged:
      return "файл на диске изменился после того, как был прочитан; выберите его снова, чтобы "
             "записать настройки в то, что в нём теперь" +
             std::string(Unchanged);
    case cfReadOnly:
      return "браузер не может изменить файл: он только для чтения или занят другой программой" +
             std::string(Unchanged);
    case cfNoSpace:
      return "на диске нет места" + std::string(Unchanged);
    case cfNotReadBack:
      return "файл записан, но прочитанное из него не совпадает с записанным: проверьте файл, "
             "прежде чем прошивать его";
    // The browser's own reason stands in, as it does for a value outside the enum, and the file is
    // still said to be unchanged. A fault after which that is not true needs a case of its own.
    case cfOther:
      break;
  }
  return failure.Reason + std::string(Unchanged);
}

std::string CodeNotSavedText(std::string_view path, std::string_view why) {
  return "Код не сохранён.\n" + std::string(path) + ": " + std::string(why);
}

// The button is named through its caption constant, so the advice keeps matching the button when
// the caption changes.
std::string ReplaceFirmwareQuestion(std::string_view path) {
  return std::string(path) +
         " — файл прошивки. Заменить его целиком кодом EEPROM? Чтобы записать настройки в "
         "прошивку, нажмите «" +
         std::string(WriteButtonCaption) + "»\n";
}

std::string TooManyFilesText(const std::vector<std::string>& paths) {
  // The number follows its noun after a colon, because Russian nouns change their ending with the
  // number before them; this form suits any count. The other texts with counts are built the same
  // way.
  std::string text =
      "Настройки не загружены: программе передано файлов: " + std::to_string(paths.size()) +
      ", а открыть она может только один:";
  for (const auto& path : paths) text += "\n" + path;
  return text;
}

std::string NotLoadedText(std::string_view path) {
  return "Настройки не загружены из файла\n" + std::string(path);
}

// Ends in a colon: the caller has to add what was found in the file, or the sentence stays open.
std::string LoadedButText(std::string_view path) {
  return "Настройки загружены из файла\n" + std::string(path) + ",\nно в нём:";
}

// Ends with a line break, ready for the reason on the next line.
std::string NotWrittenText(std::string_view path) {
  return "Файл прошивки не записан:\n" + std::string(path) + "\n";
}

std::string AlreadyWrittenText(std::string_view path) {
  return "В файле прошивки уже записаны эти настройки:\n" + std::string(path) +
         "\nФайл не изменён.";
}

// States as done that both files are in place, so it belongs after the write and the backup have
// succeeded.
std::string WrittenWithBackupText(std::string_view path, std::string_view backup) {
  return "Настройки записаны в файл прошивки\n" + std::string(path) +
         "\nПрежняя версия сохранена в файле\n" + std::string(backup);
}

// Says that the file was read again and matches, so it may be shown only after that comparison. A
// mismatch has its own text under cfNotReadBack.
std::string WrittenInPlaceText(std::string_view path, std::string_view backupName) {
  return "Настройки записаны в файл прошивки\n" + std::string(path) +
         "\nФайл прочитан после записи и совпадает с записанным. Файла " + std::string(backupName) +
         " с прежней версией нет.";
}

std::string DownloadedText(std::string_view name) {
  return "Записанная копия файла прошивки передана браузеру для скачивания.\nИщите её в "
         "папке загрузок браузера под именем " +
         std::string(name) +
         " или, если файл с таким именем там уже был, под изменённым именем (например, с "
         "номером).\nВыбранный файл " +
         std::string(name) + " не изменён: прошивайте скачанную копию.";
}

// The heading flag changes the text in two places, which must agree: it names the heading among
// the contents and warns that it will be removed.
std::string CodeFileQuestion(std::string_view path, bool heading) {
  return std::string(path) +
         " — это файл кода, а не прошивка: в нём нет ничего, кроме записей EEPROM" +
         (heading ? " и заголовка" : "") + ".\nВсё равно записать в него настройки?" +
         (heading ? " Заголовок будет удалён." : "") +
         "\nЧтобы записать настройки в прошивку, выберите её файл.\n";
}

// Ends without a line break, and DroppedTextLinesSentence starts with one, so that sentence can
// follow directly.
std::string WriteQuestion(std::string_view path, std::size_t rewrittenLines,
                          std::size_t addedRecords) {
  return "Записать настройки в файл прошивки?\n" + std::string(path) +
         "\nизменится строк: " + std::to_string(rewrittenLines) +
         ", добавится записей: " + std::to_string(addedRecords);
}

// Meant for a list with at least one line: an empty one would leave nothing between the colon and
// the full stop.
std::string DroppedTextLinesSentence(const std::vector<std::size_t>& lines) {
  return "\nСтроки, которые не являются записями Intel HEX, будут удалены: " +
         LineNumbersText(lines) + ".";
}

}  // namespace weektimer
