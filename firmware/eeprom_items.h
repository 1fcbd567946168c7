// The items of the EEPROM image as the firmware reads them: where each lies,
// how wide it is, and which values the firmware can use.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "firmware/eeprom_region.h"

namespace weektimer {

enum TEepromItemKind {
  ikOnTime,
  ikOffTime,
  ikDays,
  ikStartTime,
  ikStartWeekday,
  ikCorrection,
  ikFiller
};

struct TEepromItem {
  TEepromItemKind Kind;
  int Interval;      // 1..8 for the interval items, 0 for the others
  unsigned Address;  // EEPROM address of its first (high) byte
  unsigned Size;     // in EEPROM bytes

  // "interval 3 off time", "start weekday", "correction word", "filler".
  std::string Name() const;
};

// Every item once, in the order of the settings: interval 1 on time, off
// time, days, interval 2 ..., then start time, start weekday, correction word
// and filler.
const std::vector<TEepromItem>& EepromItems();

// The item's value, high byte first; nothing when a byte of it is missing.
std::optional<unsigned> ItemValue(const TEepromRegion& region, const TEepromItem& item);

constexpr unsigned MaxMinuteCount = 1439;
constexpr unsigned MaxDayMask = 0x7F;
constexpr unsigned MaxStartWeekday = 6;
constexpr unsigned FillerValue = 0xFFFFFF;

// Whether the firmware can use `value` for an item of this kind. Any filler
// is usable: the firmware does not read it.
bool ItemValueUsable(TEepromItemKind kind, unsigned value);

}  // namespace weektimer
