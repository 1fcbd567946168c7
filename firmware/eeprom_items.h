// The values of the EEPROM items as a firmware file's region holds them.
#pragma once

#include <optional>

#include "firmware/eeprom_region.h"
#include "settings/eeprom_layout.h"

namespace weektimer {

// The item's value, high byte first; nothing when a byte of it is missing.
std::optional<unsigned> ItemValue(const TEepromRegion& region, const TEepromItem& item);

}  // namespace weektimer
