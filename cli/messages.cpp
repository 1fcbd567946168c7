#include "cli/messages.h"

#include <bit>

#include "firmware/hex_reader.h"
#include "firmware/part_family.h"
#include "settings/hex_text.h"
#include "settings/setting_text.h"

namespace weektimer {

namespace {

std::string ByteText(std::uint64_t value) {
  return "0x" + ToHexText(static_cast<unsigned>(value), 2);
}

std::string ValueText(unsigned value, unsigned bytes) {
  return "0x" + ToHexText(value, static_cast<int>(2 * bytes));
}

std::string CharacterText(std::uint64_t code) {
  if (code >= 0x20 && code < 0x7F) return std::string("'") + static_cast<char>(code) + "'";
  return "byte " + ByteText(code);
}

std::string LongDayName(unsigned day) {
  static constexpr std::array<std::string_view, DaysPerWeek> names = {
      "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
  return std::string(names.at(day));
}

// What is wrong with a value outside the item's range.
std::string RangeText(const TEepromItem& item) {
  const unsigned max = item.MaxValue;
  switch (item.Kind) {
    case ikOnTime:
    case ikOffTime:
    case ikStartTime:
      return "above " + std::to_string(max) + " minutes (" + ClockTimeText(max / 60, max % 60) +
             ")";
    case ikDays:
      return "above " + ValueText(max, item.Size) + " (bit " + std::to_string(std::bit_width(max)) +
             " set)";
    case ikStartWeekday:
      return "above " + std::to_string(max) + " (" + LongDayName(max) + ")";
    case ikCorrection: {
      auto steps = [](unsigned word) { return std::to_string(CorrectionStepsOfWord(word)); };
      return "out of range " + ValueText(item.MinValue, item.Size) + ".." +
             ValueText(max, item.Size) + " (" + steps(item.MinValue) + ".." + steps(max) +
             " steps)";
    }
    case ikFiller:
      break;
  }
  return {};
}

// Where the timer looks, said after a part that is not it.
constexpr std::string_view ClassicSettingsPlace =
    "the timer's settings live at 0x4200 on the classic PIC16 parts";

constexpr std::string_view TextLineText = "not an Intel HEX record (a pasted heading?)";

}  // namespace

std::string HexErrorMessage(const THexReadError& error) {
  switch (error.Kind) {
    case heBadCharacter:
      return CharacterText(error.Value) + " at column " + std::to_string(error.Column) +
             " is not a hex digit";
    case heOddDigits:
      return "odd number of hex digits (" + std::to_string(error.Value) + ")";
    case heTooShort:
      return "record too short: " + std::to_string(error.Value) +
             " bytes, a record needs at least " + std::to_string(RecordOverhead);
    case heCountMismatch:
      return "byte count " + ByteText(error.Value) + " does not match the " +
             std::to_string(error.OtherValue) + " data bytes on the line";
    case heBadChecksum:
      return "bad checksum " + ByteText(error.Value) + ", expected " + ByteText(error.OtherValue);
    case heUnknownType:
      return "unknown record type " + ByteText(error.Value);
    case heBadAddressRecord:
      return std::string(error.Value == rtExtendedSegment ? "bad extended segment address record"
                                                          : "bad extended linear address record") +
             ": it needs a byte count of 2 and an offset of 0000";
    case heAfterEnd:
      return "a record after the end record of line " + std::to_string(error.OtherLine) +
             ": two files joined? Loaders read only up to the first end record";
    case heNoEnd:
      return "no end record (:00000001FF)";
    case heConflict:
      return "address " + HexAddressText(error.Address) + " given " + ByteText(error.Value) +
             " here and " + ByteText(error.OtherValue) + " on line " +
             std::to_string(error.OtherLine);
    case heTextLine:
      return std::string(TextLineText);
    case heTooLong:
      return "line longer than " + std::to_string(MaxHexLineLength) +
             " characters (a record has at most " + std::to_string(MaxRecordLength) + ")";
  }
  return "not a sound Intel HEX file";
}

std::string FileRefusalMessage(const TFileRefusal& refusal, std::string_view file) {
  std::string name(file);
  switch (refusal.Kind) {
    case frEmpty:
      return name + " is empty";
    case frNotIntelHex:
      return name + " is not an Intel HEX file (line 1 does not start with ':')";
    case frByteOrderMark:
      return name + ": line 1 starts with a UTF-8 byte-order mark, which PIC loaders do not read";
    case frPic18:
      return name + ": this firmware is for a PIC18: it holds " +
             (IsPic18Eeprom(refusal.Address) ? "data EEPROM" : "configuration") + " at " +
             HexAddressText(refusal.Address) + "; " + std::string(ClassicSettingsPlace);
    case frEnhancedMidRange:
      return name +
             ": this firmware is for an enhanced mid-range PIC16 (PIC16F1xxx): its data EEPROM is "
             "at 0x1E000; " +
             std::string(ClassicSettingsPlace);
    case frAboveClassic:
      return name + ": data above the classic PIC16 range, at " + HexAddressText(refusal.Address) +
             ": this firmware is for another part; " + std::string(ClassicSettingsPlace);
    case frSplitBytes:
      return name +
             " looks like one half of a split low/high-byte file (INHX8S); patch the merged file "
             "(INHX8M or INHX32)";
    case frProgramWords:
      return name + ": " + HexAddressText(refusal.Address) +
             ": the EEPROM region holds program words, not EEPROM bytes: is the file for another "
             "part?";
  }
  return name;
}

std::string FindingMessage(const TEepromFinding& finding) {
  switch (finding.Kind) {
    case fkNoRegion:
      return "the file holds no byte of the EEPROM region 0x4200..0x425F";
    case fkMissingByte:
      return ItemName(*finding.Item) + ": the file holds no byte here";
    case fkUnusableValue:
      return ItemName(*finding.Item) + " " + ValueText(finding.Value, finding.Item->Size) +
             " is " + RangeText(*finding.Item);
    case fkFillerByte:
      return "filler byte " + ValueText(finding.Value, 1) + ", expected 0xFF";
    case fkMissingPad:
      return "pad byte: the file holds no byte here";
    case fkPadByte:
      return "pad byte " + ValueText(finding.Value, 1) + ", expected 0x00";
  }
  return {};
}

std::string LineWarning(const std::string& source, const TLineFinding& finding) {
  auto at = source + ":" + std::to_string(finding.Line) + ": ";
  switch (finding.Kind) {
    case lkTextLine:
      return at + std::string(TextLineText) + "; patch refuses it without --drop-text-lines";
    case lkBlanksAround:
      return at + "blanks around the record; patch leaves them out";
    case lkByteOrderMark:
      return FileRefusalMessage({frByteOrderMark}, source) +
             "; patch refuses it without --drop-text-lines";
    case lkBlankLine:
      return source + ": line " + std::to_string(finding.Line) +
             " is blank: some loaders (gpsim) stop reading there";
    case lkTextAfterEnd:
      return at + "text after the end record of line " + std::to_string(finding.EndLine) +
             "; loaders read no further, and patch keeps it as it is";
  }
  return at;
}

std::string FirmwareTooLargeMessage(std::optional<std::uint64_t> size) {
  constexpr std::size_t MiB = std::size_t{1} << 20;
  std::string amount = "more than " + std::to_string(MaxFirmwareSize / MiB) + " MiB";
  if (size) {
    // One decimal, rounded down, so that a file just past the limit does not read as the limit.
    const auto tenths = *size * 10 / MiB;
    amount = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MiB";
  }
  return amount + " is larger than any PIC16 firmware (the limit is " +
         std::to_string(MaxFirmwareSize / MiB) + " MiB)";
}

std::string FileErrorMessage(const TFileError& error) {
  // As UTF-8 on every system: Windows' narrow form of a name would lose
  // whatever its code page cannot spell.
  const auto name = error.Path.u8string();
  std::string text = std::string(name.begin(), name.end()) + ": " + error.Reason;
  if (!error.LinkedTo.empty()) text += " (the link leads to " + error.LinkedTo + ")";
  if (error.OldContent == ocWrittenBack) text += "; the old content was written back";
  if (error.OldContent == ocLost) text += "; the old content could not be written back";
  return text;
}

std::string ItemName(const TEepromItem& item) {
  const auto interval = "interval " + std::to_string(item.Interval);
  switch (item.Kind) {
    case ikOnTime:
      return interval + " on time";
    case ikOffTime:
      return interval + " off time";
    case ikDays:
      return interval + " days";
    case ikStartTime:
      return "start time";
    case ikStartWeekday:
      return "start weekday";
    case ikCorrection:
      return "correction word";
    case ikFiller:
      return "filler";
  }
  return {};
}

std::string DayName(unsigned day) {
  std::string name(DayKeys.at(day));
  name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name;
}

std::string DaysText(unsigned dayMask) {
  std::string text;
  for (unsigned day = 0; day < DaysPerWeek; ++day) {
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
  const bool usable = ItemValueUsable(item, v);
  switch (item.Kind) {
    case ikOnTime:
    case ikOffTime:
    case ikStartTime:
      return usable ? ClockTimeText(v / 60, v % 60) : ValueText(v, 2) + ", not a time";
    case ikDays:
      return usable ? DaysText(v) : ValueText(v, 1) + ", not a day mask";
    case ikStartWeekday:
      return usable ? DayName(v) : ValueText(v, 1) + ", not a weekday";
    case ikCorrection:
      return usable ? std::to_string(CorrectionStepsOfWord(v)) + " steps (" + ToHexText(v, 4) + ")"
                    : "word " + ValueText(v, 2) + ", out of range";
    case ikFiller:
      return ToHexText(v >> 16 & 0xFF, 2) + " " + ToHexText(v >> 8 & 0xFF, 2) + " " +
             ToHexText(v & 0xFF, 2);
  }
  return {};
}

}  // namespace weektimer
