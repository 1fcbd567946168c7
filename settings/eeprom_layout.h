// The layout of the timer's data EEPROM: every item the firmware reads, where
// it lies, how wide it is and which values the firmware can use.
//
// This table is the one place of the layout: the image text, the summary
// line, reading settings back out of a firmware file and the patch report all
// follow it.
#pragma once

#include <array>
#include <cstddef>
#include <utility>

#include "settings/start_correction.h"
#include "settings/switch_interval.h"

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
  int Interval;       // 1..8 for the interval items, 0 for the others
  unsigned Address;   // EEPROM address of its first (high) byte
  unsigned Size;      // in EEPROM bytes
  unsigned MinValue;  // the values the firmware can use, high byte first
  unsigned MaxValue;
};

constexpr std::size_t EepromSize = 48;

constexpr unsigned MaxMinuteCount = 1439;
constexpr unsigned MaxDayMask = 0x7F;
constexpr unsigned MaxStartWeekday = 6;
constexpr unsigned FillerValue = 0xFFFFFF;  // what the image holds there
constexpr unsigned MinCorrectionWord =
    static_cast<unsigned>(CorrectionZeroWord - MaxCorrectionSteps);
constexpr unsigned MaxCorrectionWord =
    static_cast<unsigned>(CorrectionZeroWord - MinCorrectionSteps);

constexpr std::size_t EepromItemCount = 3 * IntervalCount + 4;

// Every item once, in the order of the settings: interval 1 on time, off
// time, days, interval 2 ..., then start time, start weekday, correction word
// and filler. The firmware does not read the filler: any value is usable.
constexpr std::array<TEepromItem, EepromItemCount> EepromLayout{{
    {ikOnTime, 1, 0x00, 2, 0, MaxMinuteCount},
    {ikOffTime, 1, 0x02, 2, 0, MaxMinuteCount},
    {ikDays, 1, 0x20, 1, 0, MaxDayMask},
    {ikOnTime, 2, 0x04, 2, 0, MaxMinuteCount},
    {ikOffTime, 2, 0x06, 2, 0, MaxMinuteCount},
    {ikDays, 2, 0x21, 1, 0, MaxDayMask},
    {ikOnTime, 3, 0x08, 2, 0, MaxMinuteCount},
    {ikOffTime, 3, 0x0A, 2, 0, MaxMinuteCount},
    {ikDays, 3, 0x22, 1, 0, MaxDayMask},
    {ikOnTime, 4, 0x0C, 2, 0, MaxMinuteCount},
    {ikOffTime, 4, 0x0E, 2, 0, MaxMinuteCount},
    {ikDays, 4, 0x23, 1, 0, MaxDayMask},
    {ikOnTime, 5, 0x10, 2, 0, MaxMinuteCount},
    {ikOffTime, 5, 0x12, 2, 0, MaxMinuteCount},
    {ikDays, 5, 0x24, 1, 0, MaxDayMask},
    {ikOnTime, 6, 0x14, 2, 0, MaxMinuteCount},
    {ikOffTime, 6, 0x16, 2, 0, MaxMinuteCount},
    {ikDays, 6, 0x25, 1, 0, MaxDayMask},
    {ikOnTime, 7, 0x18, 2, 0, MaxMinuteCount},
    {ikOffTime, 7, 0x1A, 2, 0, MaxMinuteCount},
    {ikDays, 7, 0x26, 1, 0, MaxDayMask},
    {ikOnTime, 8, 0x1C, 2, 0, MaxMinuteCount},
    {ikOffTime, 8, 0x1E, 2, 0, MaxMinuteCount},
    {ikDays, 8, 0x27, 1, 0, MaxDayMask},
    {ikStartTime, 0, 0x29, 2, 0, MaxMinuteCount},
    {ikStartWeekday, 0, 0x28, 1, 0, MaxStartWeekday},
    {ikCorrection, 0, 0x2B, 2, MinCorrectionWord, MaxCorrectionWord},
    {ikFiller, 0, 0x2D, 3, 0, 0xFFFFFF},
}};

// Indices into EepromLayout in the order of the items' addresses: the image
// and the summary line are written in this order.
constexpr std::array<std::size_t, EepromItemCount> EepromLayoutByAddress = [] {
  std::array<std::size_t, EepromItemCount> order{};
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  for (std::size_t i = 1; i < order.size(); ++i)  // insertion sort: constexpr and short
    for (std::size_t j = i;
         j > 0 && EepromLayout[order[j]].Address < EepromLayout[order[j - 1]].Address; --j)
      std::swap(order[j], order[j - 1]);
  return order;
}();

// Whether the items, in address order, fill the EEPROM without gap or overlap.
constexpr bool LayoutFillsEeprom() {
  unsigned next = 0;
  for (auto index : EepromLayoutByAddress) {
    if (EepromLayout[index].Address != next) return false;
    next += EepromLayout[index].Size;
  }
  return next == EepromSize;
}
static_assert(LayoutFillsEeprom(), "the EEPROM items must cover its 48 bytes once each");

// The item of that kind (and interval, 1..8, for the interval items).
const TEepromItem& LayoutItem(TEepromItemKind kind, int interval = 0);

// Whether the firmware can use `value` for the item.
constexpr bool ItemValueUsable(const TEepromItem& item, unsigned value) {
  return value >= item.MinValue && value <= item.MaxValue;
}

}  // namespace weektimer
