// Writing a firmware file with its EEPROM region set to a new image.
//
// Everything else stays as it was:
// - a line that holds no byte of the region is copied byte for byte;
// - a data record whose region bytes change is rewritten in place with the
//   same offset and length, its other bytes kept, a new checksum, hex letters
//   in the file's case, the blanks and line end around it kept;
// - region bytes the file does not hold go into new records of at most 16
//   bytes, one row of the code text each (all six rows where the region is
//   missing). They go after the data record that starts at the highest
//   address below them, so that a file in address order stays in order (tools
//   such as srec_info warn otherwise), or before the file's first record when
//   none starts below them. They are written under an extended address of 0:
//   where another base is in force (a segment base below 0x4200), a 02 record
//   for 0 comes first, and one that sets the base again follows them when
//   more data comes before the next extended address record.
// New lines end as the file's first line does.
#pragma once

#include <cstddef>
#include <string>

#include "firmware/eeprom_region.h"
#include "intel_hex/piece_writer.h"

namespace weektimer {

struct TFirmwarePatch {
  std::string Text;         // the whole new file (not when written piece by piece)
  TEepromRegion OldRegion;  // what the region held before
  std::size_t RewrittenLines = 0;
  std::size_t AddedRecords = 0;  // data records, without extended address records
};

// `file` was read from the text its lines point into.
TFirmwarePatch PatchFirmware(const THexFile& file, const TEepromImage& image);

// The same, handing the new file to `write` instead of keeping it (Text stays
// empty), so that a large file is not held twice. A piece may point into the
// text the file was read from and lives only until `write` returns.
TFirmwarePatch PatchFirmware(const THexFile& file, const TEepromImage& image,
                             const TPieceWriter& write);

}  // namespace weektimer
