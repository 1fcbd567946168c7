// The command line's words: every refusal, warning and report weektimer
// prints, in English, made from the kinds and values the core gives. The
// core words nothing; rewording a message is one line here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "firmware/eeprom_decode.h"
#include "firmware/file_refusal.h"
#include "firmware/firmware_decode.h"
#include "files/file_writer.h"
#include "firmware/hex_file.h"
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

}  // namespace weektimer
