#include "intel_hex/records.h"

#include <stdexcept>

namespace weektimer {

std::string RecordLine(THexRecordType type, std::uint16_t offset,
                       std::span<const std::uint8_t> data, TLetterCase letterCase) {
  if (data.size() > 0xFF) throw std::length_error("a record holds at most 255 data bytes");
  static constexpr char lower[] = "0123456789abcdef";
  const char* digits = letterCase == lcLower ? lower : HexDigitChars;
  std::string line = ":";
  line.reserve(RecordLineLength(data.size()));
  unsigned sum = 0;
  auto put = [&](std::uint8_t byte) {
    line += digits[byte >> 4];
    line += digits[byte & 0xF];
    sum += byte;
  };
  put(static_cast<std::uint8_t>(data.size()));
  put(static_cast<std::uint8_t>(offset >> 8));
  put(static_cast<std::uint8_t>(offset & 0xFF));
  put(type);
  for (const auto byte : data) put(byte);
  put(ChecksumOfSum(sum));
  return line;
}

}  // namespace weektimer
