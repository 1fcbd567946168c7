// Writing a firmware file with its EEPROM region set to a new image.
//
// Everything else stays as it was:
// - a line that holds no byte of the region is copied byte for byte;
// - a data record whose region bytes change is rewritten in place with the
//   same offset and length, its other bytes kept, a new checksum, hex letters
//   in the file's case and its line end kept; where it starts or ends on an
//   odd address in the region it takes in the region byte beside it, so that
//   it holds whole 16-bit words (PIC tools load HEX files in words);
// - region bytes the file does not hold go into new records of at most 16
//   bytes, one row of the code text each (all six rows where the region is
//   missing), widened to even start and end addresses in the same way (the
//   byte taken in is given the same value twice). They go after the data
//   record that starts at the highest address below them, so that a file in
//   address order stays in order (tools such as srec_info warn otherwise), or
//   before the file's first record when none starts below them. They are
//   written under an extended address of 0: where another base is in force (a
//   segment base below 0x4200), a 02 record for 0 comes first, and one that
//   sets the base again follows them when more data comes before the next
//   extended address record.
// New lines end as the file's first line does. Only records are written: the
// blanks around a record are left out, and a line that holds no record (or
// a byte-order mark before line 1) makes the patch fail unless the caller
// asks to leave such lines out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "firmware/eeprom_region.h"
#include "firmware/file_refusal.h"
#include "firmware/hex_file.h"

namespace weektimer {

// A piece of a new file: a run of the old text as it stands, or bytes made
// anew (records rewritten or added).
struct TPatchPiece {
  std::string_view Kept;
  std::string Made;
  std::string_view Bytes() const { return Kept.empty() ? std::string_view(Made) : Kept; }
};

struct TFirmwarePatch {
  // The new file in the order of its pieces. Kept pieces point into the
  // text the file was read from, which must outlive them: a large file is
  // then written without being copied whole first.
  std::vector<TPatchPiece> Pieces;
  std::string Text() const;  // the whole new file
  TEepromRegion OldRegion;   // what the region held before
  std::size_t RewrittenLines = 0;
  std::size_t AddedRecords = 0;        // data records, without extended address records
  std::vector<std::size_t> TextLines;  // 1-based numbers of the lines without a record, left out
  std::size_t TrimmedLines = 0;        // records written without the blanks around them
  bool DroppedByteOrderMark = false;   // the UTF-8 byte-order mark of line 1 left out

  // Whether the region already holds the image: the patch would change no
  // byte of it.
  bool RegionUnchanged() const { return RewrittenLines == 0 && AddedRecords == 0; }
};

// What to do with lines that hold no record, and with a UTF-8 byte-order
// mark at the start, which PIC loaders do not read either.
enum TTextLines {
  tlRefuse,  // throw THexReadError (heTextLine) naming the first of them, or
             // TFileRefusalError (frByteOrderMark)
  tlDrop,    // leave them out
};

// The new file, with every check of the reader made before (the file is read
// already) and the text lines refused here, before anything is written. A
// file for another part than the timer's (PartRefusal, with the file's
// `name`) throws TFileRefusalError. What follows the end record is kept as
// it is.
TFirmwarePatch PatchFirmware(const THexFile& file, const TEepromImage& image,
                             TTextLines textLines = tlRefuse, std::string_view name = {});

// The reason of heTextLine, for the command line.
constexpr std::string_view TextLineReason = "not an Intel HEX record (a pasted heading?)";

}  // namespace weektimer
