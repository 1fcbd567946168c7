// The data bytes of a HEX file outside the EEPROM region, by address: what a
// patch must leave as it was.
#pragma once

#include <cstdint>
#include <map>

#include "firmware/eeprom_region.h"

namespace weektimer::test {

inline std::map<std::uint64_t, std::uint8_t> BytesOutsideRegion(const THexFile& file) {
  std::map<std::uint64_t, std::uint8_t> bytes;
  for (std::size_t index = 0; index < file.Lines().size(); ++index)
    if (const auto record = file.Lines()[index].Record(); record && record->Type == rtData)
      for (std::size_t i = 0; i < record->Data.size(); ++i)
        if (!InEepromRegion(record->ByteAddress(i)))
          bytes[record->ByteAddress(i)] = record->Data[i];
  return bytes;
}

}  // namespace weektimer::test
