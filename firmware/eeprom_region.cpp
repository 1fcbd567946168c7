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
    return first < EepromHexEnd && first + record.Data.size() > EepromHexBase;
  }
  for (std::size_t i = 0; i < record.Data.size(); ++i)
    if (InEepromRegion(record.ByteAddress(i))) return true;
  return false;
}

std::vector<std::size_t> EepromRegionLines(const THexFile& file) {
  std::vector<std::size_t> lines;
  for (std::size_t index = 0; index < file.LineCount(); ++index) {
    // A large file is mostly data above the region: those lines are not made.
    if (file.LineBase(index) >= EepromHexEnd) continue;
    const auto record = file.Line(index).Record;
    if (record && TouchesEepromRegion(*record)) lines.push_back(index);
  }
  return lines;
}

TEepromRegion ReadEepromRegion(const THexFile& file, const std::vector<std::size_t>& regionLines) {
  TEepromRegion region;
  for (const auto index : regionLines) {
    const auto record = *file.Line(index).Record;
    for (std::size_t i = 0; i < record.Data.size(); ++i) {
      const auto address = record.ByteAddress(i);
      if (InEepromRegion(address)) region.Bytes[address - EepromHexBase] = record.Data[i];
    }
  }
  return region;
}

TEepromRegion ReadEepromRegion(const THexFile& file) {
  return ReadEepromRegion(file, EepromRegionLines(file));
}

TEepromRegion ImageRegion(const TEepromImage& image) {
  TEepromRegion region;
  for (std::size_t a = 0; a < EepromSize; ++a) {
    region.Bytes[2 * a] = image[a];
    region.Bytes[2 * a + 1] = 0x00;
  }
  return region;
}

}  // namespace weektimer
