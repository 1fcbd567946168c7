// The EEPROM region of a firmware file: HEX addresses 0x4200..0x425F, each
// EEPROM byte followed by its pad byte (0x00 in a sound file).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "firmware/hex_file.h"
#include "intel_hex/eeprom_records.h"
#include "settings/eeprom_image.h"

namespace weektimer {

constexpr std::size_t EepromRegionSize = EepromHexEnd - EepromHexBase;

struct TEepromRegion {
  // Indexed by HEX address - 0x4200; nothing where the file holds no byte.
  std::array<std::optional<std::uint8_t>, EepromRegionSize> Bytes{};

  const std::optional<std::uint8_t>& EepromByte(unsigned address) const {
    return Bytes[EepromHexAddress(address) - EepromHexBase];
  }
  const std::optional<std::uint8_t>& PadByte(unsigned address) const {
    return Bytes[EepromHexAddress(address) + 1 - EepromHexBase];
  }
  bool Empty() const;
  bool operator==(const TEepromRegion&) const = default;
};

// True when `address` lies in 0x4200..0x425F.
constexpr bool InEepromRegion(std::uint64_t address) {
  return address >= EepromHexBase && address < EepromHexEnd;
}

// The index of a region address in TEepromRegion::Bytes.
constexpr std::size_t RegionIndex(std::uint64_t address) {
  return static_cast<std::size_t>(address - EepromHexBase);
}

// Whether a byte of `record` lies in the region.
bool TouchesEepromRegion(const THexRecord& record);

// The region's bytes as the data records of `file` give them. The reader has
// made sure that no address holds two values.
TEepromRegion ReadEepromRegion(const THexFile& file);

// The region that holds `image`: every byte present, pad bytes 0x00.
TEepromRegion ImageRegion(const TEepromImage& image);

}  // namespace weektimer
