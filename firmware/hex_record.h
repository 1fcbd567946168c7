// One Intel HEX record as the reader found it.
//
// Where a data byte lands depends on the last extended address
// record before it: 02 gives a segment base (offset wraps within 64 KiB), 04
// a linear base (the upper 16 bits of a 32-bit address).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "intel_hex/records.h"

namespace weektimer {

// How the base in force turns a load offset into an address.
enum TAddressMode : std::uint8_t { amLinear, amSegment };

struct THexRecord {
  THexRecordType Type = rtData;
  TAddressMode Mode = amLinear;  // of Base
  std::uint16_t Offset = 0;      // the load offset field
  // The base set by the last 02 or 04 record before this one (0 before any).
  std::uint32_t Base = 0;
  std::vector<std::uint8_t> Data;

  // The absolute address of data byte `index`.
  std::uint64_t ByteAddress(std::size_t index) const {
    if (Mode == amSegment) return Base + ((Offset + index) & 0xFFFFu);
    return std::uint64_t{Base} + Offset + index;
  }
};

// An address as messages write it: "0x4208"; at least four digits.
std::string HexAddressText(std::uint64_t address);

}  // namespace weektimer
