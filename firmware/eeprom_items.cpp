/*
 * Joins an item's bytes into one number by shifting: 0x80 followed by 0x63 gives 0x8063.
 */
#include "firmware/eeprom_items.h"

namespace weektimer {

std::optional<unsigned> ItemValue(const TEepromRegion& region, const TEepromItem& item) {
  unsigned value = 0;
  for (unsigned i = 0; i < item.Size; ++i) {
    const auto& byte = region.EepromByte(item.Address + i);
    if (!byte) return std::nullopt;
    value = value << 8 | *byte;
  }
  return value;
}

}  // namespace weektimer
