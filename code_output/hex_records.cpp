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

void WriteDataRecord(const TEepromImage& image, unsigned record,
                     std::span<char, DataRecordLength> out) {
  if (record >= DataRecordCount) throw std::out_of_range("data record number above 5");
  const unsigned address = EepromHexBase + 16 * record;

  std::array<std::uint8_t, 20> bytes{0x10, static_cast<std::uint8_t>(address >> 8),
                                     static_cast<std::uint8_t>(address & 0xFF), 0x00};
  // ":10", the address, "00"; then two characters per HEX byte.
  out[0] = ':';
  WriteHexDigits(0x10, out.subspan<1, 2>());
  WriteHexDigits(address, out.subspan<3, 4>());
  WriteHexDigits(0x00, out.subspan<7, 2>());
  for (unsigned slot = 0; slot < 8; ++slot) {
    const unsigned eepromAddress = 8 * record + slot;
    // The byte's two digits of the image text, without making the whole text
    // for each of the six records; its pad byte after it.
    WriteHexDigits(image[eepromAddress], out.subspan(9 + 4 * slot, 2));
    WriteHexDigits(0x00, out.subspan(11 + 4 * slot, 2));
    bytes[4 + 2 * slot] = image[eepromAddress];
  }
  WriteHexDigits(RecordChecksum(bytes), out.subspan<41, 2>());
}

std::string MakeDataRecord(const TEepromImage& image, unsigned record) {
  std::string line(DataRecordLength, ' ');
  WriteDataRecord(image, record, std::span<char, DataRecordLength>(line.data(), DataRecordLength));
  return line;
}

}  // namespace weektimer
