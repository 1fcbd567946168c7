#include "intel_hex/records.h"

#include <cctype>
#include <stdexcept>

#include "settings/hex_text.h"

namespace weektimer {

void WriteRecord(THexRecordType type, std::uint16_t offset, std::span<const std::uint8_t> data,
                 TLetterCase letterCase, std::span<char> out) {
  if (data.size() > 0xFF) throw std::length_error("a record holds at most 255 data bytes");
  if (out.size() != RecordLineLength(data.size()))
    throw std::length_error("record line of the wrong length");
  const auto count = static_cast<unsigned>(data.size());
  unsigned sum = count + (offset >> 8) + (offset & 0xFFu) + type;
  out[0] = ':';
  WriteHexDigits(count, out.subspan(1, 2));
  WriteHexDigits(offset, out.subspan(3, 4));
  WriteHexDigits(type, out.subspan(7, 2));
  // Two characters per data byte, written where they go.
  for (std::size_t i = 0; i < data.size(); ++i) {
    WriteHexDigits(data[i], out.subspan(9 + 2 * i, 2));
    sum += data[i];
  }
  WriteHexDigits(ChecksumOfSum(sum), out.last(2));
  if (letterCase == lcLower)
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

std::string RecordLine(THexRecordType type, std::uint16_t offset,
                       std::span<const std::uint8_t> data, TLetterCase letterCase) {
  if (data.size() > 0xFF) throw std::length_error("a record holds at most 255 data bytes");
  std::string line(RecordLineLength(data.size()), ' ');
  WriteRecord(type, offset, data, letterCase, line);
  return line;
}

}  // namespace weektimer
