/*
 * Finds a layout item by searching EepromLayout for the exact pair of kind and interval, and
 * throws when none matches.
 */
#include "settings/eeprom_layout.h"

#include <stdexcept>

namespace weektimer {

const TEepromItem& LayoutItem(TEepromItemKind kind, int interval) {
  for (const auto& item : EepromLayout)
    if (item.Kind == kind && item.Interval == interval) return item;
  throw std::out_of_range("no such EEPROM item");
}

}  // namespace weektimer
