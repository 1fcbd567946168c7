#include "code_output/hex_records.h"

#include <array>
#include <stdexcept>

#include "settings/hex_text.h"

namespace weektimer {

std::uint8_t RecordChecksum(std::span<const std::uint8_t> recordBytes) {
  unsigned sum = 0;
  for (auto byte : recordBytes) sum += byte;
  return static_cast<std::uint8_t>((256 - sum % 256) % 256);
}

std::string MakeDataRecord(const TEepromImage& image, unsigned record) {
  if (record >= DataRecordCount) throw std::out_of_range("data record number above 5");
  const unsigned address = EepromHexBase + 16 * record;

  std::array<std::uint8_t, 20> bytes{0x10, static_cast<std::uint8_t>(address >> 8),
                                     static_cast<std::uint8_t>(address & 0xFF), 0x00};
  std::string line;
  line.reserve(DataRecordLength);
  line += ":10";
  line += ToHexText(address, 4);
  line += "00";
  for (unsigned slot = 0; slot < 8; ++slot) {
    const unsigned eepromAddress = 8 * record + slot;
    // The byte's two digits of the image text, without making the whole text
    // for each of the six records.
    line += ToHexText(image[eepromAddress], 2);
    line += "00";
    bytes[4 + 2 * slot] = image[eepromAddress];
  }
  line += ToHexText(RecordChecksum(bytes), 2);
  return line;
}

}  // namespace weektimer
