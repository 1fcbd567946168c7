// What decode and patch share: reading a firmware file with its errors as
// "FILE:LINE: reason", and writing an EEPROM item's value for people.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/io.h"
#include "firmware/eeprom_items.h"
#include "firmware/hex_file.h"

namespace weektimer {

// What a firmware file read for decode or patch may hold: no line longer
// than the reader takes, so that an endless one (/dev/zero) is not read on.
TInputLimits FirmwareInputLimits();

// The HEX file in `text`; a refused file throws TCliError (esFileError) with
// "SOURCE:LINE: reason".
THexFile ReadFirmwareFile(std::string_view text, const std::string& source);

// "Mon Tue Fri" for a day mask, "none" for 0.
std::string DaysText(unsigned dayMask);

// An item's value: "07:30", "Mon Tue", "Sun", "-5 steps (8005)",
// "FF FF FF";
// a value the firmware cannot use in hex with what is wrong ("0x05A0, not a
// time"); "missing" for nothing.
std::string ItemValueText(TEepromItemKind kind, std::optional<unsigned> value);

}  // namespace weektimer
