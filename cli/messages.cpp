/*
 * Words the command's errors, warnings, notes, help texts and settings table. The functions return
 * text and leave printing or throwing to their callers, which pass in findings, refusals, values
 * and flags. Shared helpers for hex values, item names and counts make an item or a byte read
 * alike in a decode finding, a patch note and the table. The switches over kinds have no default,
 * so a kind without a case falls through to the plain return after its switch.
 */
#include "cli/messages.h"

#include <algorithm>
#include <bit>

#include "cli/cli_error.h"
#include "firmware/hex_reader.h"
#include "firmware/part_family.h"
#include "settings/hex_text.h"
#include "settings/setting_text.h"
#include "settings/start_correction.h"

namespace weektimer {

namespace {

// Narrows the value to unsigned before asking for two hex digits, so it suits byte-sized values;
// anything wider than unsigned would lose its upper bits.
std::string ByteText(std::uint64_t value) {
  return "0x" + ToHexText(static_cast<unsigned>(value), 2);
}

// Asks for two hex digits per byte: a one-byte item gets two, a two-byte item four.
std::string ValueText(unsigned value, unsigned bytes) {
  return "0x" + ToHexText(value, static_cast<int>(2 * bytes));
}

// Quotes printable ASCII and gives everything else by number, so that a control character or a
// byte from 0x80 up cannot break the line or its UTF-8. 0x47 shows as 'G', 0x09 as "byte 0x09".
std::string CharacterText(std::uint64_t code) {
  if (code >= 0x20 && code < 0x7F) return std::string("'") + static_cast<char>(code) + "'";
  return "byte " + ByteText(code);
}

// Day 0 is Monday. A day past the table makes at() throw std::out_of_range instead of reading
// beyond it.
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
      // The limit is given in minutes and as a clock time: a maximum of 1439 is 23 * 60 + 59 and
      // reads as 23:59.
      return "above " + std::to_string(max) + " minutes (" + ClockTimeText(max / 60, max % 60) +
             ")";
    case ikDays:
      // For a mask of low bits, bit_width gives the index, from zero, of the first bit above it: a
      // maximum of 0x7F gives 7, the bit that makes a one-byte value too large.
      return "above " + ValueText(max, item.Size) + " (bit " + std::to_string(std::bit_width(max)) +
             " set)";
    case ikStartWeekday:
      return "above " + std::to_string(max) + " (" + LongDayName(max) + ")";
    case ikCorrection: {
      // The item's limits are stored words, while users write steps, so both ends are shown in
      // both forms.
      auto steps = [](unsigned word) { return std::to_string(CorrectionStepsOfWord(word)); };
      return "out of range " + ValueText(item.MinValue, item.Size) + ".." +
             ValueText(max, item.Size) + " (" + steps(item.MinValue) + ".." + steps(max) +
             " steps)";
    }
    // Filler has a finding kind of its own, fkFillerByte, so no range is worded for it and the
    // text stays empty.
    case ikFiller:
      break;
  }
  return {};
}

// Where the timer looks, said after a part that is not it.
constexpr std::string_view ClassicSettingsPlace =
    "the timer's settings live at 0x4200 on the classic PIC16 parts";

// Shared by the error and the line warning, so that both describe such a line in the same words.
constexpr std::string_view TextLineText = "not an Intel HEX record (a pasted heading?)";

}  // namespace

// Gives the reason alone; FirmwareFileError puts the source and line before it. What Value and
// OtherValue hold depends on the kind: a character code, a number of digits, a record type, or a
// pair of found and expected values. A new kind has to settle that together with the code that
// throws the error.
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
    // Value is the record type here and picks the name; whatever is not an extended segment record
    // is called linear.
    case heBadAddressRecord:
      return std::string(error.Value == rtExtendedSegment ? "bad extended segment address record"
                                                          : "bad extended linear address record") +
             ": it needs a byte count of 2 and an offset of 0000";
    case heAfterEnd:
      return "a record after the end record of line " + std::to_string(error.OtherLine) +
             ": two files joined? Loaders read only up to the first end record";
    case heNoEnd:
      return "no end record (:00000001FF)";
    // Value is the byte on the line being reported, OtherValue the one that OtherLine gave for the
    // same address.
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

// Returns a complete message that already names the file, so FirmwareFileError passes it on
// without a prefix. The refusal's address is used for the PIC18, above-classic and program-word
// kinds alone, which lets LineWarning build a byte-order-mark refusal from its kind only.
std::string FileRefusalMessage(const TFileRefusal& refusal, std::string_view file) {
  std::string name(file);
  switch (refusal.Kind) {
    case frEmpty:
      return name + " is empty";
    case frNotIntelHex:
      return name + " is not an Intel HEX file (line 1 does not start with ':')";
    case frByteOrderMark:
      return name + ": line 1 starts with a UTF-8 byte-order mark, which PIC loaders do not read";
    // One kind covers two regions of a PIC18 file, and the address decides whether the text speaks
    // of data EEPROM or configuration.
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

// Leaves out the source and address, which RegionFindingLine adds. The finding's Item is
// dereferenced for a missing byte and for an unusable value, so findings of these two kinds must
// carry one; the region, filler and pad kinds are worded without it.
std::string FindingMessage(const TEepromFinding& finding) {
  switch (finding.Kind) {
    case fkNoRegion:
      return "the file holds no byte of the EEPROM region 0x4200..0x425F";
    case fkMissingByte:
      return ItemName(*finding.Item) + ": the file holds no byte here";
    case fkUnusableValue:
      // Joins the item, its raw value and the broken limit. A two-byte on time of 0x0600 in
      // interval 3, with a maximum of 1439, reads "interval 3 on time 0x0600 is above 1439 minutes
      // (23:59)".
      return ItemName(*finding.Item) + " " + ValueText(finding.Value, finding.Item->Size) + " is " +
             RangeText(*finding.Item);
    case fkFillerByte:
      return "filler byte " + ValueText(finding.Value, 1) + ", expected 0xFF";
    case fkMissingPad:
      return "pad byte: the file holds no byte here";
    case fkPadByte:
      return "pad byte " + ValueText(finding.Value, 1) + ", expected 0x00";
  }
  return {};
}

// Words what is odd about a line that did not stop the reading, and for several kinds what patch
// would do with it. DecodeFirmware puts WarningPrefix before the result, so the prefix must not be
// added here.
std::string LineWarning(const std::string& source, const TLineFinding& finding) {
  // The byte-order-mark and blank-line kinds state their place in their own words and do not use
  // this prefix.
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

// Has the signature of TTooLargeReason, since ReadInput calls it through a pointer. Without a
// size, the input passed the limit while it was being read, so its full length is unknown and the
// text can say only "more than" the limit.
std::string FirmwareTooLargeMessage(std::optional<std::uint64_t> size) {
  constexpr std::size_t MiB = std::size_t{1} << 20;
  std::string amount = "more than " + std::to_string(MaxFirmwareSize / MiB) + " MiB";
  if (size) {
    // One decimal, rounded down, so that a file just past the limit does not read as the limit.
    const auto tenths = *size * 10 / MiB;
    // Integer division splits the tenths: 2.25 MiB gives 22, which prints as "2.2 MiB".
    amount = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MiB";
  }
  return amount + " is larger than any PIC16 firmware (the limit is " +
         std::to_string(MaxFirmwareSize / MiB) + " MiB)";
}

std::string FileErrorMessage(const TFileError& error) {
  // As UTF-8 on every system: Windows' narrow form of a name would lose
  // whatever its code page cannot spell.
  const auto name = error.Path.u8string();
  // u8string() yields char8_t, which does not convert to std::string, so the bytes are copied
  // through iterators.
  std::string text = std::string(name.begin(), name.end()) + ": " + error.Reason;
  if (!error.LinkedTo.empty()) text += " (the link leads to " + error.LinkedTo + ")";
  // At most one of these two notes applies; with any other state the message says nothing about
  // old content.
  if (error.OldContent == ocWrittenBack) text += "; the old content was written back";
  if (error.OldContent == ocLost) text += "; the old content could not be written back";
  return text;
}

std::string ItemName(const TEepromItem& item) {
  // Built for every item, though only the on time, off time and days kinds use it.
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

// Takes the short key and raises its first letter by ASCII arithmetic, so the keys must start with
// a lower-case ASCII letter: 'm' - 'a' + 'A' is 'M'. A day beyond the table throws
// std::out_of_range.
std::string DayName(unsigned day) {
  std::string name(DayKeys.at(day));
  name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name;
}

// Bit 0 stands for the first day of the week. The mask 0x15 has bits 0, 2 and 4 set and gives "Mon
// Wed Fri"; a mask with no day set gives "none", so the table and the change notes never show a
// blank.
std::string DaysText(unsigned dayMask) {
  std::string text;
  for (unsigned day = 0; day < DaysPerWeek; ++day) {
    // The shift binds tighter than the &, so this tests the single bit of this day. Bits above the
    // last day are ignored.
    if (!(dayMask >> day & 1)) continue;
    // Appended piece by piece: GCC 12 at -O3 takes "" + a temporary for an
    // overlapping copy (-Wrestrict).
    if (!text.empty()) text += ' ';
    text += DayName(day);
  }
  return text.empty() ? "none" : text;
}

// Shows a value as a user would write it, or as raw hex with a remark when the timer could not use
// it. An absent value reads "missing", which serves items whose bytes the file does not hold.
std::string ItemValueText(const TEepromItem& item, std::optional<unsigned> value) {
  if (!value) return "missing";
  const unsigned v = *value;
  // Checked before anything is formatted: DayName throws for a weekday out of range, and an
  // unusable number of minutes would come out as a nonsense time.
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
    // The three filler bytes travel packed in one value, the first in the highest place: 0x112233
    // prints as "11 22 33". No check applies, so the bytes are shown whatever they are.
    case ikFiller:
      return ToHexText(v >> 16 & 0xFF, 2) + " " + ToHexText(v >> 8 & 0xFF, 2) + " " +
             ToHexText(v & 0xFF, 2);
  }
  return {};
}

namespace {

// Zero takes the plural, as in "0 errors".
std::string Counted(std::size_t count, const std::string& one, const std::string& many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The max keeps resize from cutting a text that is already wider than its column; such a text
// pushes the rest of the row to the right. Width counts bytes, which equals characters for the
// ASCII texts used here.
std::string Padded(std::string text, std::size_t width) {
  text.resize(std::max(width, text.size()), ' ');
  return text;
}

std::string StatusWords(TIntervalStatus status) {
  switch (status) {
    case stNoDays:
      return "no days";
    case stOnEqualsOff:
      return "on equals off";
    case stOnBeforeOff:
      return "within the day";
    case stOnAfterOff:
      return "over midnight";
  }
  return {};
}

// Lets one note serve both runs: a dry run tells what would happen, a real one what was done.
std::string LeftOut(bool dryRun) { return dryRun ? "to leave out" : "left out"; }

}  // namespace

// This and the item names after it are the `item` argument of the messages below.
std::string IntervalItem(unsigned interval) { return "interval " + std::to_string(interval); }

// Fits in front of a message: with interval 2 and the text 7.30, NotATimeMessage gives "interval
// 2: on time '7.30' is not a time" and the form to write. The colon sets it apart from ItemName,
// which names items of the EEPROM layout.
std::string IntervalTimeItem(unsigned interval, bool on) {
  return IntervalItem(interval) + (on ? ": on time" : ": off time");
}

// A std::string object like the other constants here. The order of initialisation between source
// files is not fixed, so static objects elsewhere should not read it while they are being built.
const std::string StartTimeItem = "start time";
const std::string StartWeekdayItem = "start weekday";
const std::string CorrectionItem = "correction";

std::string NotATimeMessage(const std::string& item, std::string_view text) {
  return item + " " + Quoted(text) + " is not a time (write H:MM or HH:MM)";
}

// For text that has the form of a time but lies outside the day, such as hour 24 with minute 0;
// NotATimeMessage is for text without that form.
std::string TimeOutOfRangeMessage(const std::string& item, unsigned hour, unsigned minute) {
  return item + " " + ClockTimeText(hour, minute) + " is out of range 00:00..23:59";
}

std::string UnknownDayMessage(const std::string& item, std::string_view text) {
  return item + ": unknown day " + Quoted(text) + " (write mon tue wed thu fri sat sun)";
}

std::string NoDaysMessage(const std::string& item) {
  return item + ": no days given (write e.g. mon-fri,sun or none)";
}

// Takes the value as text rather than as a number, so that digits too many for any integer type
// can still be repeated, cut to a readable length.
std::string CorrectionOutOfRangeMessage(const std::string& item, std::string_view value) {
  return item + " " + Shortened(value) + " is out of range " + std::to_string(MinCorrectionSteps) +
         ".." + std::to_string(MaxCorrectionSteps);
}

std::string CorrectionNotANumberMessage(const std::string& item, std::string_view text) {
  return item + " " + Quoted(text) +
         " is not a number (write decimal with an optional sign, $hex or 0xhex)";
}

// For an option whose N= part or remainder cannot be split; IntervalTimesFormMessage is worded for
// a place where the interval is already known and only the times are malformed.
std::string IntervalOptionFormMessage(std::string_view text) {
  return "interval " + Quoted(text) + " is not of the form N=ON-OFF[@DAYS]";
}

std::string IntervalNumberOutOfRangeMessage(std::string_view number) {
  return "interval " + Shortened(number) + " is out of range 1.." + std::to_string(IntervalCount);
}

std::string IntervalTimesFormMessage(const std::string& item, std::string_view text) {
  return item + ": " + Quoted(text) + " is not of the form ON-OFF[@DAYS]";
}

std::string NotAnObjectMessage(const std::string& where) { return where + " must be an object"; }

std::string UnknownKeyMessage(std::string_view key, const std::string& where) {
  return "unknown key " + Quoted(key) + " in " + where;
}

std::string NotATextMessage(const std::string& where) { return where + " must be a text"; }

std::string DaysNotAListMessage(const std::string& where) {
  return where + " days must be a list such as [\"mon\", \"fri\"]";
}

const std::string SettingsFilePlace = "the settings";
const std::string IntervalsNotAList = "intervals must be a list";

std::string TooManyIntervalsMessage(std::size_t entries) {
  return "intervals holds " + std::to_string(entries) + " entries, at most " +
         std::to_string(IntervalCount) + " are allowed";
}

const std::string CorrectionNotANumberOrText =
    "correction must be a whole number or a text such as \"$ff\"";

std::string DuplicateKeyMessage(const std::string& where) { return "duplicate key " + where; }

// An empty `where` means that the place is not known, and the message then starts with the number
// itself.
std::string JsonNumberOutOfRangeMessage(const std::string& where, std::string_view number) {
  return (where.empty() ? "" : where + ": ") + Shortened(number) + " is out of range";
}

// Relies on the parser ending its words with the token in the form "last read: '...'". If that
// phrase is not found exactly, the parser's words stay as they are, so a change in its wording
// costs the shortening but not the message.
std::string NotValidJsonMessage(std::string parserWords, const std::string& lastToken) {
  // The text read last can be most of the file: a string never closed.
  const std::string lastRead = "last read: '" + lastToken + "'";
  // The pattern includes the parser's own quotes, because Quoted brings its own pair.
  if (const auto at = parserWords.find(lastRead); at != std::string::npos)
    parserWords.replace(at, lastRead.size(), "last read: " + Quoted(lastToken));
  return "not valid JSON: " + parserWords;
}

// The size is ignored, and the parameter is there to match TTooLargeReason. The 1 MiB is written
// out in the text, so it has to change along with the limit the settings are read under.
std::string SettingsFileTooLargeMessage(std::optional<std::uint64_t>) {
  return "larger than 1 MiB, too large for a settings file";
}

std::string InputName(const std::string& name) { return name == "-" ? "standard input" : name; }
std::string OutputName(const std::string& name) { return name == "-" ? "standard output" : name; }

std::string UnreadableMessage(const std::string& reason) { return "could not be read: " + reason; }

// WriteOutput has no reason to give on Windows, where the stream tells only that it failed;
// elsewhere the reason follows the colon.
std::string StandardOutputMessage(std::optional<std::string> reason) {
  return "standard output: could not be written" + (reason ? ": " + *reason : std::string());
}

const std::string EmptyFileName = "the file name is empty";

// Lays out one row per interval, then the start and the correction. The heading fixes the columns:
// "Interval" and two blanks make the 10 characters that the number is padded to, and "On" and
// "Off" each fill 7, a five-character time and two blanks. Changing a width means changing the
// heading and the rows together.
std::string SettingsTable(const TTimerSettings& settings) {
  constexpr std::size_t DaysWidth = 29;  // "Mon Tue Wed Thu Fri Sat Sun" and two blanks
  std::string text = "Interval  On     Off    " + Padded("Days", DaysWidth) + "Status\n";
  for (int n = 0; n < IntervalCount; ++n) {
    const auto& interval = settings.Intervals[static_cast<std::size_t>(n)];
    // The array counts from 0, while the printed number and the layout items count from 1, hence n
    // + 1.
    text += Padded(std::to_string(n + 1), 10) +
            ItemValueText(LayoutItem(ikOnTime, n + 1), interval.OnTime()) + "  " +
            ItemValueText(LayoutItem(ikOffTime, n + 1), interval.OffTime()) + "  " +
            Padded(DaysText(interval.DayMask()), DaysWidth) +
            StatusWords(IntervalStatus(interval)) + "\n";
  }
  const auto& start = settings.Start;
  // The start is kept as hour and minute, but ItemValueText takes minutes since midnight: 6:30
  // goes in as 390 and is split again into 390 / 60 and 390 % 60.
  text += "\nStart       " +
          ItemValueText(LayoutItem(ikStartTime), MinuteOfDay(start.StartHour, start.StartMinute)) +
          " " + ItemValueText(LayoutItem(ikStartWeekday), start.StartWeekday) + "\n";
  const auto& correction = settings.Correction;
  text += "Correction  " + std::to_string(correction.CorrectionSteps) + " steps, " +
          SecondsText(CorrectionSecondsPerDay(correction)) + " seconds per day, word " +
          CorrectionText(correction) + "\n";
  return text;
}

const std::string WarningPrefix = "warning: ";

// Puts source, address and reason on one line without a line end. Only warnings are marked; an
// error starts directly with the source.
std::string RegionFindingLine(const std::string& source, const TEepromFinding& finding) {
  return (finding.Severity == fsWarning ? WarningPrefix : "") + source + ": " +
         HexAddressText(finding.Address) + ": " + FindingMessage(finding);
}

// Thrown after the findings were printed, so it sums them up by count and does not repeat them.
std::string NoSettingsReadMessage(const std::string& source, std::size_t errors) {
  return source + ": no settings read: " + Counted(errors, "error", "errors") +
         " in the EEPROM region 0x4200..0x425F";
}

const std::string PatchNeedsOutput = "patch: give the file to write with -o OUT.hex (or --dry-run)";
const std::string PatchBothFromStandardInput =
    "patch: the firmware and the settings cannot both be standard input";

// Gives both states through ItemValueText, for example "interval 1 on time: 07:30 -> 08:00"; a
// byte the file did not hold before reads "missing".
std::string ItemChangeText(const TEepromItem& item, std::optional<unsigned> before,
                           std::optional<unsigned> after) {
  return ItemName(item) + ": " + ItemValueText(item, before) + " -> " + ItemValueText(item, after);
}

// Pad bytes belong to no kind that ItemName knows, so the address identifies them.
std::string PadChangeText(std::uint64_t address, unsigned before, unsigned after) {
  return "pad byte at " + HexAddressText(address) + ": " + ValueText(before, 1) + " -> " +
         ValueText(after, 1);
}

std::string ByteOrderMarkDroppedNote(const std::string& source, bool dryRun) {
  return source + ": the UTF-8 byte-order mark of line 1 " + LeftOut(dryRun);
}

std::string TextLinesDroppedNote(const std::string& source, const std::vector<std::size_t>& lines,
                                 bool dryRun) {
  std::string numbers;
  for (const auto number : lines) numbers += (numbers.empty() ? "" : ", ") + std::to_string(number);
  return source + ": " + Counted(lines.size(), "line", "lines") + " without a record " +
         LeftOut(dryRun) + " (" + numbers + ")";
}

// The three counts are independent: a region without changes can still be reported along with
// lines to rewrite.
std::string DryRunSummary(std::size_t changes, std::size_t rewritten, std::size_t added) {
  return (changes == 0 ? std::string("no change to the EEPROM region")
                       : Counted(changes, "change", "changes")) +
         "; " + Counted(rewritten, "line", "lines") + " to rewrite, " +
         Counted(added, "record", "records") + " to add";
}

// Unlike DryRunSummary, this goes by the flag and not by a zero count. When the flag is set,
// `changes` is not shown at all, so the caller must keep the two in agreement.
std::string PatchedSummary(const std::string& target, bool regionUnchanged, std::size_t changes,
                           std::size_t rewritten, std::size_t added) {
  const auto done = Counted(rewritten, "line", "lines") + " rewritten, " +
                    Counted(added, "record", "records") + " added";
  if (regionUnchanged) return target + ": the EEPROM region already held these settings; " + done;
  return target + ": " + Counted(changes, "change", "changes") + " to the EEPROM region; " + done;
}

const std::string ProgramPrefix = "weektimer: ";

// The word is repeated whole on purpose: Run passes the finished message to ArgumentsShortened,
// which looks for the exact argument in it and cuts it there.
std::string UnknownSubcommandMessage(std::string_view word) {
  return "unknown subcommand '" + std::string(word) +
         "' (the subcommands are encode, decode and patch)";
}

const std::string UsageHint = "Run 'weektimer --help' for the usage.";
const std::string OutOfMemory = "out of memory";

const std::string ProgramHelp =
    "Settings of the eight-interval weekly timer: EEPROM code and firmware files";
const std::string DecodeHelp =
    "Show the settings in the EEPROM region of a firmware or saved code file";
const std::string DecodeFileHelp = "HEX file: firmware or saved code; - reads standard input";
// Repeats the default of TDecodeOptions and the choices that AddDecodeCommand accepts; the three
// must change together.
const std::string DecodeFormatHelp = "Output: table (default) or json (a settings file)";
const std::string EncodeHelp =
    "Write the EEPROM code text (or the summary line, image or settings file)";
// Likewise tied to the default of TEncodeOptions and the choices in AddEncodeCommand.
const std::string EncodeFormatHelp = "Output: code (default), summary, image, json";
const std::string EncodeOutputHelp = "Write to FILE (atomically) instead of standard output";
const std::string PatchHelp =
    "Write a firmware HEX file with its EEPROM region set to the settings";
const std::string PatchFirmwareHelp = "Firmware HEX file; - reads standard input";
const std::string PatchOutputHelp =
    "Write the patched firmware to FILE (atomically; may be the input itself); - writes standard "
    "output";
const std::string PatchDryRunHelp = "Show what would change in the EEPROM region and write nothing";
const std::string PatchDropTextLinesHelp =
    "Leave out lines that are not Intel HEX records (a pasted heading, a comment) instead of "
    "refusing the file";
const std::string SettingsFileHelp = "Settings file (JSON); - reads standard input";
const std::string IntervalOptionHelp =
    "Interval N=ON-OFF[@DAYS], e.g. 1=07:30-08:15@mon-fri,sun; repeatable";
const std::string StartOptionHelp = "Clock time and weekday after reset, e.g. 06:00@sun";
// The limits are literal here, while CorrectionOutOfRangeMessage takes them from
// MinCorrectionSteps and MaxCorrectionSteps; a new range has to be entered in both places.
const std::string CorrectionOptionHelp =
    "Correction steps -99..999: decimal with an optional sign, $hex or 0xhex";

}  // namespace weektimer
