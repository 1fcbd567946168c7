// Writing a firmware file with its EEPROM region set to a new image.
//
// Everything else stays as it was:
// - a line that holds no byte of the region is copied byte for byte;
// - a data record whose region bytes change is rewritten in place with the
//   same offset and length, its other bytes kept, a new checksum, hex letters
//   in the file's case, the blanks and line end around it kept;
// - region bytes the file does not hold go into new records of at most 16
//   bytes, one row of the code text each (all six rows where the region is
//   missing), before the end record, under an extended address of 0: when
//   another base is in force there, a 02 or 04 record for 0 (the kind the
//   file last used) comes first. Nothing but start-address records can follow
//   the end record, so no base needs restoring after them.
// New lines end as the file's first line does.
#pragma once

#include <cstddef>
#include <string>

#include "firmware/eeprom_region.h"

namespace weektimer {

struct TFirmwarePatch {
  std::string Text;             // the whole new file
  TEepromRegion OldRegion;      // what the region held before
  std::size_t RewrittenLines = 0;
  std::size_t AddedRecords = 0;  // data records, without an extended address record
};

// `file` was read from the text its lines point into.
TFirmwarePatch PatchFirmware(const THexFile& file, const TEepromImage& image);

}  // namespace weektimer
