// The data bytes of a HEX file outside the EEPROM region, by address: what a
// patch must leave as it was.
#pragma once

#include <cstdint>
#include <map>

#include "firmware/eeprom_region.h"

namespace weektimer::test {

inline std::map<std::uint64_t, std::uint8_t> BytesOutsideRegion(const THexFile& file) {
  std::map<std::uint64_t, std::uint8_t> bytes;
  for (const auto& line : file.Lines)
    if (line.Record && line.Record->Type == rtData)
      for (std::size_t i = 0; i < line.Record->Data.size(); ++i)
        if (!InEepromRegion(line.Record->ByteAddress(i)))
          bytes[line.Record->ByteAddress(i)] = line.Record->Data[i];
  return bytes;
}

}  // namespace weektimer::test
