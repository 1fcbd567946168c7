#include "firmware/eeprom_items.h"

#include "settings/start_correction.h"

namespace weektimer {

std::string TEepromItem::Name() const {
  const auto interval = "interval " + std::to_string(Interval);
  switch (Kind) {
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

const std::vector<TEepromItem>& EepromItems() {
  static const std::vector<TEepromItem> items = [] {
    std::vector<TEepromItem> list;
    for (int n = 1; n <= IntervalCount; ++n) {
      const unsigned times = 4 * static_cast<unsigned>(n - 1);
      list.push_back({ikOnTime, n, times, 2});
      list.push_back({ikOffTime, n, times + 2, 2});
      list.push_back({ikDays, n, 0x20 + static_cast<unsigned>(n - 1), 1});
    }
    list.push_back({ikStartTime, 0, 0x29, 2});
    list.push_back({ikStartWeekday, 0, 0x28, 1});
    list.push_back({ikCorrection, 0, 0x2B, 2});
    list.push_back({ikFiller, 0, 0x2D, 3});
    return list;
  }();
  return items;
}

std::optional<unsigned> ItemValue(const TEepromRegion& region, const TEepromItem& item) {
  unsigned value = 0;
  for (unsigned i = 0; i < item.Size; ++i) {
    const auto& byte = region.EepromByte(item.Address + i);
    if (!byte) return std::nullopt;
    value = value << 8 | *byte;
  }
  return value;
}

bool ItemValueUsable(TEepromItemKind kind, unsigned value) {
  switch (kind) {
    case ikOnTime:
    case ikOffTime:
    case ikStartTime:
      return value <= MaxMinuteCount;
    case ikDays:
      return value <= MaxDayMask;
    case ikStartWeekday:
      return value <= MaxStartWeekday;
    case ikCorrection:
      return value >= CorrectionWord({MaxCorrectionSteps}) &&
             value <= CorrectionWord({MinCorrectionSteps});
    case ikFiller:
      return true;
  }
  return false;
}

}  // namespace weektimer
