// Reading the settings back out of the EEPROM region, with what is wrong in it.
//
// A missing byte or a value the firmware cannot use (a minute count above
// 1439, a day mask above 0x7F, a start weekday above 6, a correction word
// outside 0x7C19..0x8063) is an error: no settings come out. A filler other
// than FF FF FF or a pad byte other than 00 is a warning: the firmware does
// not read them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "firmware/eeprom_region.h"

namespace weektimer {

enum TFindingSeverity { fsError, fsWarning };

struct TEepromFinding {
  TFindingSeverity Severity;
  std::uint64_t Address;  // HEX address of the byte concerned
  std::string Message;    // names the item and the value
};

struct TEepromDecode {
  std::vector<TEepromFinding> Findings;    // in address order
  std::optional<TTimerSettings> Settings;  // nothing when there is an error
};

TEepromDecode DecodeEepromRegion(const TEepromRegion& region);

}  // namespace weektimer
