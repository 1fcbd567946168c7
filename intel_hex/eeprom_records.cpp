#include "intel_hex/eeprom_records.h"

#include <array>
#include <stdexcept>

namespace weektimer {

std::string DataRecordLine(const TEepromImage& image, unsigned record) {
  if (record >= DataRecordCount) throw std::out_of_range("data record number above 5");
  // Each EEPROM byte of the record, its pad byte after it.
  std::array<std::uint8_t, DataRecordSize> data{};
  for (std::size_t slot = 0; slot < DataRecordSize / 2; ++slot)
    data[2 * slot] = image[DataRecordSize / 2 * record + slot];
  return RecordLine(rtData, static_cast<std::uint16_t>(EepromHexBase + DataRecordSize * record),
                    data, lcUpper);
}

}  // namespace weektimer
