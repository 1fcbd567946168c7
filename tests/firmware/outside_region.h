// The data bytes of a HEX file outside the EEPROM region, by address: what a
// patch must leave as it was.
#pragma once

#include <cstdint>
#include <map>

#include "firmware/eeprom_region.h"

namespace weektimer::test {

inline std::map<std::uint64_t, std::uint8_t> BytesOutsideRegion(const THexFile& file) {
  std::map<std::uint64_t, std::uint8_t> bytes;
  for (const auto& line : file.Lines())
    if (const auto& record = line.Record; record && record->Type == rtData)
      for (std::size_t i = 0; i < record->Data.size(); ++i)
        if (!InEepromRegion(record->ByteAddress(i)))
          bytes[record->ByteAddress(i)] = record->Data[i];
  return bytes;
}

}  // namespace weektimer::test
