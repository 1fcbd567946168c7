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
#include <stdexcept>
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

// The text of a record into `out`, which holds exactly
// RecordLineLength(data.size()) characters: ":", count, offset, type, data
// and a freshly computed checksum, hex letters in `letterCase`. At most 255
// bytes of data; more, or an `out` of another size, throws std::length_error.
// Inline: the code text is six of them after every change, and a caller
// with a fixed number of bytes gets a loop of that length.
inline void WriteRecord(THexRecordType type, std::uint16_t offset,
                        std::span<const std::uint8_t> data, TLetterCase letterCase,
                        std::span<char> out) {
  if (data.size() > 0xFF) throw std::length_error("a record holds at most 255 data bytes");
  if (out.size() != RecordLineLength(data.size()))
    throw std::length_error("record line of the wrong length");
  static constexpr char lower[] = "0123456789abcdef";
  const char* digits = letterCase == lcLower ? lower : HexDigitChars;
  char* at = out.data();
  unsigned sum = 0;
  // Two characters per byte, each written where it goes, the sum kept on the way.
  auto put = [&](std::uint8_t byte) {
    at[0] = digits[byte >> 4];
    at[1] = digits[byte & 0xF];
    at += 2;
    sum += byte;
  };
  *at++ = ':';
  put(static_cast<std::uint8_t>(data.size()));
  put(static_cast<std::uint8_t>(offset >> 8));
  put(static_cast<std::uint8_t>(offset & 0xFF));
  put(type);
  for (const auto byte : data) put(byte);
  put(ChecksumOfSum(sum));
}

// The same as a string, without line end.
std::string RecordLine(THexRecordType type, std::uint16_t offset,
                       std::span<const std::uint8_t> data, TLetterCase letterCase);

}  // namespace weektimer
