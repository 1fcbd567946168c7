// Which PIC a firmware file is for, told from where its data lies.
//
// The timer runs on a classic mid-range PIC16: program memory up to HEX
// 0x3FFF, ID locations 0x4000..0x4007, the configuration word at 0x400E and
// the data EEPROM at 0x4200..0x43FF, one EEPROM byte in the low byte of each
// 16-bit word. An enhanced mid-range part (PIC16F1xxx) keeps its ID
// locations, configuration words (from 0x1000E) and EEPROM (0x1E000) in
// HEX 0x10000..0x1FFFF, and on a 16K-word one 0x4200 is ordinary program
// memory; a PIC18 has its configuration at 0x300000 and its EEPROM at
// 0xF00000; gpasm's split-byte format (INHX8S) writes each word's low and
// high bytes into two files, neither of which holds words. Patching any of
// these would write the settings where the timer does not read them, or
// over its program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "firmware/eeprom_region.h"
#include "firmware/file_refusal.h"

namespace weektimer {

// The bytes of one data record: the address of its first byte and how many.
struct TDataSpan {
  std::uint64_t Address;
  std::size_t Size;
};

// No classic mid-range file holds a byte from here on.
constexpr std::uint64_t ClassicAddressEnd = 0x10000;
// The end of an enhanced mid-range part's configuration space (its words
// 0x8000..0xFFFF), which starts at ClassicAddressEnd.
constexpr std::uint64_t EnhancedAddressEnd = 0x20000;
// A PIC18's configuration bytes (CONFIG1L..CONFIG7H and room to spare) and
// its data EEPROM, 1024 bytes on the largest.
constexpr std::uint64_t Pic18ConfigAddress = 0x300000;
constexpr std::uint64_t Pic18ConfigEnd = 0x300010;
constexpr std::uint64_t Pic18EepromAddress = 0xF00000;
constexpr std::uint64_t Pic18EepromEnd = 0xF00400;
// The classic configuration word, two bytes in a sound file.
constexpr std::uint64_t ClassicConfigAddress = 0x400E;
// The largest high byte a 14-bit program word has.
constexpr std::uint8_t ProgramWordHighMax = 0x3F;

// Whether `address`, where a PIC18 file shows its part, is in its EEPROM
// rather than its configuration.
constexpr bool IsPic18Eeprom(std::uint64_t address) { return address >= Pic18EepromAddress; }

// Whether `path` is named as gpasm names the halves of a split-byte file:
// FILE.hxl, FILE.hxh, in either case.
bool SplitByteFileName(std::string_view path);

// Why the settings must not be read from, nor written to, a file whose data
// records hold `data` and whose EEPROM region holds `region`; nothing for a
// classic mid-range file. A PIC18's configuration or EEPROM comes first, so
// that such a file is never taken for a split-byte half. A single pad byte
// other than 0x00 is no reason: decode warns of it.
std::optional<TFileRefusal> PartRefusal(std::span<const TDataSpan> data,
                                        const TEepromRegion& region);

// The same for `file`, read from the file named `name` (empty for none),
// whose region holds `region`: a split-byte name right after a PIC18's
// data.
std::optional<TFileRefusal> PartRefusal(const THexFile& file, const TEepromRegion& region,
                                        std::string_view name);

}  // namespace weektimer
