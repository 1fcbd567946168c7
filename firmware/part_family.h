// Which PIC16 a firmware file is for, told from where its data lies.
//
// The timer runs on a classic mid-range PIC16: program memory up to HEX
// 0x3FFF, ID locations 0x4000..0x4007, the configuration word at 0x400E and
// the data EEPROM at 0x4200..0x43FF, one EEPROM byte in the low byte of each
// 16-bit word. An enhanced mid-range part (PIC16F1xxx) has its configuration
// at 0x1000E and its EEPROM at 0x1E000, and on a 16K-word one 0x4200 is
// ordinary program memory; gpasm's split-byte format (INHX8S) writes each
// word's low and high bytes into two files, neither of which holds words.
// Patching any of these would write the settings where the timer does not
// read them, or over its program.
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
// The classic configuration word, two bytes in a sound file.
constexpr std::uint64_t ClassicConfigAddress = 0x400E;
// The largest high byte a 14-bit program word has.
constexpr std::uint8_t ProgramWordHighMax = 0x3F;

// Whether `path` is named as gpasm names the halves of a split-byte file:
// FILE.hxl, FILE.hxh, in either case.
bool SplitByteFileName(std::string_view path);

// Why the settings must not be read from, nor written to, a file whose data
// records hold `data` and whose EEPROM region holds `region`; nothing for a
// classic mid-range file. A single pad byte other than 0x00 is no reason:
// decode warns of it.
std::optional<TFileRefusal> PartRefusal(std::span<const TDataSpan> data,
                                        const TEepromRegion& region);

// The same for `file`, read from the file named `name` (empty for none),
// whose region holds `region`: a split-byte name first.
std::optional<TFileRefusal> PartRefusal(const THexFile& file, const TEepromRegion& region,
                                        std::string_view name);

}  // namespace weektimer
