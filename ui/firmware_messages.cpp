/*
 * Turns the errors, findings and refusals of the hex reader and the decoder into Russian text for
 * the window. Each public function picks a sentence by the Kind of the object it gets and fills in
 * that object's numbers, with small helpers for hexadecimal, clock times and signed values. The
 * same field means different things under different kinds, so a case here has to match what the
 * reader or decoder stored for it. There is no shared state, and no order of calls is needed.
 */
#include "ui/firmware_messages.h"

#include "firmware/hex_reader.h"
#include "firmware/hex_record.h"
#include "firmware/part_family.h"
#include "intel_hex/records.h"
#include "settings/eeprom_layout.h"
#include "settings/hex_text.h"
#include "settings/start_correction.h"

namespace weektimer {

namespace {

// Where the timer looks, said after a part that is not it.
constexpr std::string_view ClassicSettingsPlace =
    "а настройки таймера лежат по адресу 0x4200 только на классических PIC16";

// U+2212, the minus sign of Russian texts.
constexpr std::string_view Minus = "\u2212";

// The value is narrowed to unsigned, so it suits bytes, words and addresses, not sizes. The digits
// argument sets the width: 2 for a byte, 4 for an address.
std::string HexText(std::uint64_t value, int digits) {
  return "0x" + ToHexText(static_cast<unsigned>(value), digits);
}

// The magnitude is printed on its own, otherwise std::to_string would put an ASCII hyphen there:
// -99 becomes "−99".
std::string SignedText(int value) {
  return value < 0 ? std::string(Minus) + std::to_string(-value) : std::to_string(value);
}

// A minute count as a clock time, also past the end of the day: "24:00".
std::string MinutesText(unsigned minutes) {
  // Hours are not wrapped at 24, so an out-of-range value stays recognisable: 1445 gives 24 and 5,
  // and the ":0" pads it to "24:05".
  const auto minute = minutes % 60;
  return std::to_string(minutes / 60) + (minute < 10 ? ":0" : ":") + std::to_string(minute);
}

// The item as the subject of a sentence: "время включения интервала 3".
std::string ItemSubject(const TEepromItem& item) {
  // Built for every item but used only by the three interval kinds; for the others the interval
  // number does not reach the text.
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
  const auto interval = "интервал " + std::to_string(item.Interval) + ", ";
  switch (item.Kind) {
    case ikOnTime:
      return interval + "время включения";
    case ikOffTime:
      return interval + "время отключения";
    case ikDays:
      return interval + "дни недели";
    // Items that belong to no interval have no prefix to put in front, so their subject serves as
    // the label as well.
    default:
      return ItemSubject(item);
  }
}

// The value found and the limit it passes, both from the layout table.
std::string UnusableText(const TEepromItem& item, unsigned value) {
  // Except for the correction, the sentences say "больше", so they hold only for a value above
  // MaxValue.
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
    case ikCorrection: {
      // The word counts down from CorrectionZeroWord: the highest word is the fewest steps.
      auto steps = [](unsigned word) {
        // A word 99 above CorrectionZeroWord reads "−99" and one 1200 below it reads "1200". The
        // order is therefore reversed: the highest word gives the lower limit and is printed
        // first, as in "−99…999".
        return SignedText(CorrectionZeroWord - static_cast<int>(word));
      };
      return "коррекция " + steps(value) + " вне пределов " + steps(max) + "…" +
             steps(item.MinValue);
    }
    // Filler bytes are reported under a finding kind of their own in FindingText, so no sentence
    // is made for them here.
    case ikFiller:
      break;
  }
  return {};
}

// A character of a record as the command line names it: «G», or the byte
// of one that does not print.
std::string CharacterText(std::uint64_t code) {
  // Only printable ASCII is shown as itself: 0x47 gives «G», 0x0A gives "байт 0x0A". Bytes from
  // 0x80 up go by number too, since one byte cut from a UTF-8 character would make the message
  // invalid text.
  if (code >= 0x20 && code < 0x7F) return "«" + std::string(1, static_cast<char>(code)) + "»";
  return "байт " + HexText(code, 2);
}

// Value is what was found and OtherValue what it is held against: the expected checksum, the bytes
// really present, or the byte an earlier line gave. OtherLine is the line that the present one
// clashes with.
std::string HexReason(const THexReadError& error) {
  switch (error.Kind) {
    case heBadCharacter:
      return CharacterText(error.Value) + " — не шестнадцатеричная цифра";
    case heOddDigits:
      return "нечётное число шестнадцатеричных цифр (" + std::to_string(error.Value) + ")";
    case heTooShort:
      return "запись слишком короткая: в ней байтов — " + std::to_string(error.Value) +
             ", а нужно не меньше " + std::to_string(RecordOverhead);
    case heCountMismatch:
      return "число байтов записи " + HexText(error.Value, 2) +
             " не совпадает со строкой: байтов данных в ней — " + std::to_string(error.OtherValue);
    case heBadChecksum:
      return "неверная контрольная сумма " + HexText(error.Value, 2) + ", ожидалась " +
             HexText(error.OtherValue, 2);
    case heUnknownType:
      return "неизвестный тип записи " + HexText(error.Value, 2);
    case heBadAddressRecord:
      // Value carries the record type here, and it decides which of the two address records is
      // named.
      return std::string(error.Value == rtExtendedSegment
                             ? "неверная запись расширенного адреса сегмента"
                             : "неверная запись расширенного линейного адреса") +
             ": в ней должны быть число байтов 2 и смещение 0000";
    case heAfterEnd:
      return "запись после записи конца файла в строке " + std::to_string(error.OtherLine) +
             ": два файла соединены? Загрузчики читают только до первой записи конца файла";
    case heNoEnd:
      return "нет записи конца файла (:00000001FF)";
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
  // Reached only by a Kind without a case above, so the message never ends after the line number.
  return "файл Intel HEX с ошибкой";
}

}  // namespace

std::string HexErrorText(const THexReadError& error) {
  std::string place = "строка " + std::to_string(error.Line);
  // The column is given for a bad character only; the other kinds concern the record or the file
  // as a whole.
  if (error.Kind == heBadCharacter) place += ", столбец " + std::to_string(error.Column);
  return place + ": " + HexReason(error);
}

// Item is dereferenced for a missing byte and for an unusable value, so findings of those two
// kinds must carry one. The other kinds get by with the address and the value.
std::string FindingText(const TEepromFinding& finding) {
  const auto address = HexText(finding.Address, 4);
  switch (finding.Kind) {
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
    case lkTextAfterEnd:
      return line + ": текст после записи конца файла в строке " + std::to_string(finding.EndLine) +
             "; загрузчики его не читают";
  }
  return line;
}

// Address is read only for the kinds whose sentence quotes it, so a refusal built from its kind
// alone, as in LineFindingText, is enough for the rest.
std::string FileRefusalText(const TFileRefusal& refusal) {
  switch (refusal.Kind) {
    case frEmpty:
      return "файл пуст";
    case frNotIntelHex:
      return "это не файл Intel HEX (строка 1 не начинается с «:»)";
    case frByteOrderMark:
      return "строка 1 начинается с метки порядка байтов UTF-8, которую загрузчики PIC не читают";
    case frPic18:
      // The address tells which part gave the chip away: data EEPROM if it lies in the PIC18
      // EEPROM range, configuration otherwise.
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
  // The separator goes before each number but the first, so there is no trailing comma and an
  // empty list gives an empty text.
  for (const auto number : numbers) text += (text.empty() ? "" : ", ") + std::to_string(number);
  return text;
}

std::string FirmwareTooLargeText(std::optional<std::uint64_t> size) {
  constexpr std::uint64_t MiB = std::uint64_t{1} << 20;
  // Whole division: the limit prints exactly only while it is a multiple of 1 MiB.
  const std::string limit = std::to_string(MaxFirmwareSize / MiB) + " МиБ";
  std::string amount = "больше " + limit;
  // Without a known size, the text stays at "больше" and the limit.
  if (size) {
    // Rounded down, as the command line says it, so that a file just past
    // the limit does not read as the limit.
    const auto tenths = *size * 10 / MiB;
    // Integer tenths avoid floating-point rounding: 17,800,000 bytes give 169 tenths, hence "16,9
    // МиБ", with the decimal comma of Russian.
    amount = std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) + " МиБ";
  }
  return amount + " — таких больших прошивок PIC16 не бывает (предел — " + limit + ")";
}

}  // namespace weektimer
