#include "firmware/hex_record.h"

#include <cctype>
#include <stdexcept>

#include "code_output/hex_records.h"
#include "settings/hex_text.h"

namespace weektimer {

std::string RecordLine(THexRecordType type, std::uint16_t offset,
                       std::span<const std::uint8_t> data, TLetterCase letterCase) {
  if (data.size() > 0xFF) throw std::length_error("a record holds at most 255 data bytes");
  std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(data.size()),
                                  static_cast<std::uint8_t>(offset >> 8),
                                  static_cast<std::uint8_t>(offset & 0xFF), type};
  bytes.insert(bytes.end(), data.begin(), data.end());
  std::string line = ":";
  line.reserve(1 + 2 * (bytes.size() + 1));
  for (auto byte : bytes) line += ToHexText(byte, 2);
  line += ToHexText(RecordChecksum(bytes), 2);
  if (letterCase == lcLower)
    for (auto& c : line) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return line;
}

std::string HexAddressText(std::uint64_t address) {
  const auto high = static_cast<unsigned>(address >> 32);
  const auto low = static_cast<unsigned>(address & 0xFFFFFFFFu);
  return "0x" + (high != 0 ? ToHexText(high, 1) + ToHexText(low, 8) : ToHexText(low, 4));
}

}  // namespace weektimer
