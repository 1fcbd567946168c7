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
#include <vector>

#include "firmware/eeprom_items.h"
#include "firmware/eeprom_region.h"

namespace weektimer {

enum TFindingSeverity { fsError, fsWarning };

enum TFindingKind {
  fkNoRegion,       // the file holds no byte of the region
  fkMissingByte,    // a byte of Item is missing
  fkUnusableValue,  // Item holds Value, which the firmware cannot use
  fkFillerByte,     // a filler byte holds Value instead of 0xFF
  fkMissingPad,     // a pad byte is missing
  fkPadByte,        // a pad byte holds Value instead of 0x00
};

// One thing wrong in the region, as data for messages in any language.
struct TEepromFinding {
  TFindingSeverity Severity;
  TFindingKind Kind;
  std::uint64_t Address;                           // HEX address of the byte concerned
  std::optional<TEepromItem> Item = std::nullopt;  // the item concerned; none for pad bytes
  unsigned Value = 0;                              // the value found, where one was
};

struct TEepromDecode {
  std::vector<TEepromFinding> Findings;    // in address order
  std::optional<TTimerSettings> Settings;  // nothing when there is an error
};

TEepromDecode DecodeEepromRegion(const TEepromRegion& region);

}  // namespace weektimer
