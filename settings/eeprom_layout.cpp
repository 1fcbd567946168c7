/*
 * Finds entries of the layout table and gives them readable names.
 */
#include "settings/eeprom_layout.h"

#include <stdexcept>

namespace weektimer {

std::string TEepromItem::Name() const {
  // Only the three interval kinds use this prefix.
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

// Kind and interval must both match, so ikDays with the default interval 0 finds nothing and
// throws, as does ikStartTime with interval 1.
const TEepromItem& LayoutItem(TEepromItemKind kind, int interval) {
  for (const auto& item : EepromLayout)
    if (item.Kind == kind && item.Interval == interval) return item;
  throw std::out_of_range("no such EEPROM item");
}

}  // namespace weektimer
