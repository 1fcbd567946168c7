// One Intel HEX record as the reader found it, and the text of a record.
//
// A record line is ":" then, as pairs of hex digits, the byte count, the
// 16-bit load offset (high byte first), the record type, the data bytes and
// the checksum. Where a data byte lands depends on the last extended address
// record before it: 02 gives a segment base (offset wraps within 64 KiB), 04
// a linear base (the upper 16 bits of a 32-bit address).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace weektimer {

enum THexRecordType : std::uint8_t {
  rtData = 0x00,
  rtEndOfFile = 0x01,
  rtExtendedSegment = 0x02,
  rtStartSegment = 0x03,
  rtExtendedLinear = 0x04,
  rtStartLinear = 0x05,
};

// How the base in force turns a load offset into an address.
enum TAddressMode : std::uint8_t { amLinear, amSegment };

enum TLetterCase { lcUpper, lcLower };

struct THexRecord {
  THexRecordType Type = rtData;
  std::uint16_t Offset = 0;  // the load offset field
  // The data bytes; for a record of a THexFile, a view into the file's buffer.
  std::span<const std::uint8_t> Data;
  std::uint8_t Checksum = 0;
  // The base set by the last 02 or 04 record before this one (0 before any).
  std::uint32_t Base = 0;
  TAddressMode Mode = amLinear;

  // The absolute address of data byte `index`.
  std::uint64_t ByteAddress(std::size_t index) const {
    if (Mode == amSegment) return Base + ((Offset + index) & 0xFFFFu);
    return std::uint64_t{Base} + Offset + index;
  }
};

// The text of a record, without line end: ":", count, offset, type, data and
// a freshly computed checksum, hex letters in `letterCase`. At most 255 bytes
// of data.
std::string RecordLine(THexRecordType type, std::uint16_t offset,
                       std::span<const std::uint8_t> data, TLetterCase letterCase);

// An address as messages write it: "0x4208"; at least four digits.
std::string HexAddressText(std::uint64_t address);

}  // namespace weektimer
