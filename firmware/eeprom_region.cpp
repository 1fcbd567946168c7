#include "firmware/eeprom_region.h"

#include <algorithm>

namespace weektimer {

bool TEepromRegion::Empty() const {
  return std::none_of(Bytes.begin(), Bytes.end(), [](const auto& byte) { return byte.has_value(); });
}

TEepromRegion ReadEepromRegion(const THexFile& file) {
  TEepromRegion region;
  for (const auto& line : file.Lines) {
    if (!line.Record || line.Record->Type != rtData) continue;
    const auto& record = *line.Record;
    for (std::size_t i = 0; i < record.Data.size(); ++i) {
      const auto address = record.ByteAddress(i);
      if (InEepromRegion(address)) region.Bytes[address - EepromHexBase] = record.Data[i];
    }
  }
  return region;
}

TEepromRegion ImageRegion(const TEepromImage& image) {
  TEepromRegion region;
  for (unsigned a = 0; a < EepromSize; ++a) {
    region.Bytes[2 * a] = image[a];
    region.Bytes[2 * a + 1] = 0x00;
  }
  return region;
}

}  // namespace weektimer
