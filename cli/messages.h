// The command line's words: every refusal, warning and report weektimer
// prints, in English, made from the kinds and values the core gives. The
// core words nothing; rewording a message is one line here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_writer.h"
#include "firmware/eeprom_decode.h"
#include "firmware/file_refusal.h"
#include "firmware/firmware_decode.h"
#include "firmware/hex_file.h"
#include "settings/eeprom_image.h"
#include "settings/eeprom_layout.h"

namespace weektimer {

// What the reader found wrong on the line, without the line:
// "bad checksum 0x9F, expected 0x9E".
std::string HexErrorMessage(const THexReadError& error);

// Why the file named `file` is refused as a whole: "timer.hex is empty".
std::string FileRefusalMessage(const TFileRefusal& refusal, std::string_view file);

// What is wrong in the EEPROM region, without the address:
// "interval 3 on time 0x0600 is above 1439 minutes (23:59)".
std::string FindingMessage(const TEepromFinding& finding);

// A warning about a line of `source`, after "weektimer: warning: ": its
// number and what PIC tools make of it.
std::string LineWarning(const std::string& source, const TLineFinding& finding);

// Why a firmware file of `size` bytes is refused: "20.0 MiB is larger than
// any PIC16 firmware (the limit is 16 MiB)"; for an input whose size is not
// known, one that was read past the limit, "more than 16 MiB is ...".
std::string FirmwareTooLargeMessage(std::optional<std::uint64_t> size);

// Why the file could not be written: "PATH: REASON", with where a link led
// and what became of the old content.
std::string FileErrorMessage(const TFileError& error);

// "interval 3 off time", "start weekday", "correction word", "filler".
std::string ItemName(const TEepromItem& item);

// "Mon" ... "Sun" for weekday 0..6.
std::string DayName(unsigned day);

// "Mon Tue Fri" for a day mask, "none" for 0.
std::string DaysText(unsigned dayMask);

// An item's value: "07:30", "Mon Tue", "Sun", "-5 steps (8005)",
// "FF FF FF"; a value the firmware cannot use in hex with what is wrong
// ("0x05A0, not a time"); "missing" for nothing.
std::string ItemValueText(const TEepromItem& item, std::optional<unsigned> value);

// The settings as the command line and the settings file give them. `item`
// names the value: "interval 3: on time", "start weekday", "correction".

// "interval 3".
std::string IntervalItem(unsigned interval);
// "interval 3: on time", "interval 3: off time".
std::string IntervalTimeItem(unsigned interval, bool on);
extern const std::string StartTimeItem;     // "start time"
extern const std::string StartWeekdayItem;  // "start weekday"
extern const std::string CorrectionItem;    // "correction"

std::string NotATimeMessage(const std::string& item, std::string_view text);
std::string TimeOutOfRangeMessage(const std::string& item, unsigned hour, unsigned minute);
std::string UnknownDayMessage(const std::string& item, std::string_view text);
std::string NoDaysMessage(const std::string& item);
std::string CorrectionOutOfRangeMessage(const std::string& item, std::string_view value);
std::string CorrectionNotANumberMessage(const std::string& item, std::string_view text);
// -i without N=: "interval '3' is not of the form N=ON-OFF[@DAYS]".
std::string IntervalOptionFormMessage(std::string_view text);
std::string IntervalNumberOutOfRangeMessage(std::string_view number);
std::string IntervalTimesFormMessage(const std::string& item, std::string_view text);

// The settings file's refusals; `where` names the place, as "interval 2" or
// "start".
std::string NotAnObjectMessage(const std::string& where);
std::string UnknownKeyMessage(std::string_view key, const std::string& where);
std::string NotATextMessage(const std::string& where);
std::string DaysNotAListMessage(const std::string& where);
extern const std::string SettingsFilePlace;  // "the settings": the document itself
extern const std::string IntervalsNotAList;
std::string TooManyIntervalsMessage(std::size_t entries);
extern const std::string CorrectionNotANumberOrText;
// `where` as the parser names a place, `"intervals"[1]["on"]`; empty for the
// document itself.
std::string DuplicateKeyMessage(const std::string& where);
std::string JsonNumberOutOfRangeMessage(const std::string& where, std::string_view number);
// The parser's own words, `lastToken` quoted as messages quote the user's.
std::string NotValidJsonMessage(std::string parserWords, const std::string& lastToken);
// A settings file past MaxSettingsFileSize.
std::string SettingsFileTooLargeMessage(std::optional<std::uint64_t> size);

// Reading and writing the command's files.
std::string InputName(const std::string& name);   // "standard input" for "-"
std::string OutputName(const std::string& name);  // "standard output" for "-"
std::string UnreadableMessage(const std::string& reason);
// Standard output refused the bytes, with the system's words where there are some.
std::string StandardOutputMessage(std::optional<std::string> reason);
extern const std::string EmptyFileName;

// decode.

// The table of the settings decode prints.
std::string SettingsTable(const TTimerSettings& settings);
// A finding in the region of `source`, after "weektimer: ".
std::string RegionFindingLine(const std::string& source, const TEepromFinding& finding);
std::string NoSettingsReadMessage(const std::string& source, std::size_t errors);
extern const std::string WarningPrefix;  // "warning: "

// patch.

extern const std::string PatchNeedsOutput;
extern const std::string PatchBothFromStandardInput;
// "interval 1 on time: 00:00 -> 07:30".
std::string ItemChangeText(const TEepromItem& item, std::optional<unsigned> before,
                           std::optional<unsigned> after);
// "pad byte at 0x4201: 0x12 -> 0x00".
std::string PadChangeText(std::uint64_t address, unsigned before, unsigned after);
std::string ByteOrderMarkDroppedNote(const std::string& source, bool dryRun);
std::string TextLinesDroppedNote(const std::string& source, const std::vector<std::size_t>& lines,
                                 bool dryRun);
// The last line of --dry-run.
std::string DryRunSummary(std::size_t changes, std::size_t rewritten, std::size_t added);
// What patch says of the file it wrote, `target`.
std::string PatchedSummary(const std::string& target, bool regionUnchanged, std::size_t changes,
                           std::size_t rewritten, std::size_t added);

// The command itself.

extern const std::string ProgramPrefix;  // "weektimer: ", before every message
std::string UnknownSubcommandMessage(std::string_view word);
extern const std::string UsageHint;
extern const std::string OutOfMemory;

// The help: what the program, each subcommand and each option is for.

extern const std::string ProgramHelp;
extern const std::string DecodeHelp;
extern const std::string DecodeFileHelp;
extern const std::string DecodeFormatHelp;
extern const std::string EncodeHelp;
extern const std::string EncodeFormatHelp;
extern const std::string EncodeOutputHelp;
extern const std::string PatchHelp;
extern const std::string PatchFirmwareHelp;
extern const std::string PatchOutputHelp;
extern const std::string PatchDryRunHelp;
extern const std::string PatchDropTextLinesHelp;
extern const std::string SettingsFileHelp;
extern const std::string IntervalOptionHelp;
extern const std::string StartOptionHelp;
extern const std::string CorrectionOptionHelp;

}  // namespace weektimer
