/*
 * Brings a file's data records and an EEPROM image into one form, 96 slots indexed from 0x4200, so
 * that both can be compared byte by byte.
 */
#include "firmware/eeprom_region.h"

#include <algorithm>

namespace weektimer {

bool TEepromRegion::Empty() const {
  return std::none_of(Bytes.begin(), Bytes.end(),
                      [](const auto& byte) { return byte.has_value(); });
}

bool TouchesEepromRegion(const THexRecord& record) {
  if (record.Type != rtData || record.Data.empty()) return false;
  // Under a linear base the addresses are consecutive; a segment base may wrap.
  if (record.Mode == amLinear) {
    const auto first = record.ByteAddress(0);
    // Both ends are half-open: 16 bytes from 0x41F8 end at 0x4208 and touch the region, 8 bytes
    // end at 0x4200 and do not.
    return first < EepromHexEnd && first + record.Data.size() > EepromHexBase;
  }
  for (std::size_t i = 0; i < record.Data.size(); ++i)
    if (InEepromRegion(record.ByteAddress(i))) return true;
  return false;
}

TEepromRegion ReadEepromRegion(const THexFile& file) {
  TEepromRegion region;
  for (const auto& line : file.Lines()) {
    const auto& record = line.Record;
    if (!record || !TouchesEepromRegion(*record)) continue;
    // A touching record may reach past either edge, so each address is checked before it becomes
    // an index.
    for (std::size_t i = 0; i < record->Data.size(); ++i)
      if (const auto address = record->ByteAddress(i); InEepromRegion(address))
        region.Bytes[RegionIndex(address)] = record->Data[i];
  }
  return region;
}

TEepromRegion ImageRegion(const TEepromImage& image) {
  TEepromRegion region;
  for (std::size_t a = 0; a < EepromSize; ++a) {
    // EEPROM byte 5 goes to index 10 (0x420A), its pad to 11.
    region.Bytes[2 * a] = image[a];
    region.Bytes[2 * a + 1] = 0x00;
  }
  return region;
}

}  // namespace weektimer
