// Where the data EEPROM lies in the firmware's Intel HEX file, and the
// records that hold it there.
//
// Every EEPROM byte takes one 16-bit little-endian word of the HEX address
// space: EEPROM address a is HEX address 0x4200 + 2a, followed by a 0x00 byte.
// Eight EEPROM bytes fill one 16-byte record, the image fills six records at
// 0x4200..0x425F.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "intel_hex/records.h"
#include "settings/eeprom_image.h"

namespace weektimer {

constexpr unsigned EepromHexBase = 0x4200;
constexpr unsigned EepromHexEnd = EepromHexBase + 2 * EepromSize;  // one past 0x425F
constexpr int DataRecordCount = 6;
constexpr std::size_t DataRecordSize = 16;  // HEX bytes: eight EEPROM bytes and their pads
constexpr std::size_t DataRecordLength = RecordLineLength(DataRecordSize);

// HEX address of EEPROM address `address`.
constexpr unsigned EepromHexAddress(unsigned address) { return EepromHexBase + 2 * address; }

// Data record r (0..5) of the image: ":10", address 0x4200 + 16r, "00",
// eight EEPROM bytes each followed by "00", checksum. 43 characters, upper
// case. A record number above 5 throws std::out_of_range.
std::string DataRecordLine(const TEepromImage& image, unsigned record);

// The end-of-file record.
constexpr std::string_view EndRecord = ":00000001FF";

}  // namespace weektimer
