/*
 * Makes a record's string by sizing it first, then having WriteRecord fill it in place.
 */
#include "intel_hex/records.h"

#include <stdexcept>

namespace weektimer {

std::string RecordLine(THexRecordType type, std::uint16_t offset,
                       std::span<const std::uint8_t> data, TLetterCase letterCase) {
  // Refuses before allocating; WriteRecord's own check would come after.
  if (data.size() > 0xFF) throw std::length_error("a record holds at most 255 data bytes");
  std::string line(RecordLineLength(data.size()), ' ');
  WriteRecord(type, offset, data, letterCase, line);
  return line;
}

}  // namespace weektimer
