// Intel HEX records as the program writes and checks them.
//
// A record line is ":" then, as pairs of hex digits, the byte count, the
// 16-bit load offset (high byte first), the record type, the data bytes and
// the checksum. The code text, a patched firmware file and the reader's
// checks all go through here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "settings/hex_text.h"

namespace weektimer {

enum THexRecordType : std::uint8_t {
  rtData = 0x00,
  rtEndOfFile = 0x01,
  rtExtendedSegment = 0x02,
  rtStartSegment = 0x03,
  rtExtendedLinear = 0x04,
  rtStartLinear = 0x05,
};

enum TLetterCase { lcUpper, lcLower };

// Count, two offset bytes, type and checksum: the bytes of a record besides
// its data.
constexpr std::size_t RecordOverhead = 5;

// Characters of a record line with `dataSize` data bytes, without line end.
constexpr std::size_t RecordLineLength(std::size_t dataSize) {
  return 1 + 2 * (dataSize + RecordOverhead);
}

// The checksum byte of a record whose bytes (count, address high, address
// low, type, data) add up to `byteSum`: the two's complement of its low byte.
constexpr std::uint8_t ChecksumOfSum(unsigned byteSum) {
  return static_cast<std::uint8_t>((256 - byteSum % 256) % 256);
}

// The text of a record without line end: ":", count, offset, type, data
// and a freshly computed checksum, hex letters in `letterCase`. At most 255
// bytes of data; more throws std::length_error.
std::string RecordLine(THexRecordType type, std::uint16_t offset,
                       std::span<const std::uint8_t> data, TLetterCase letterCase);

}  // namespace weektimer
