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
// blanks around a record are left out, and a line that holds no record
// makes the patch fail unless the caller asks to leave such lines out.
//
// A large file is patched in two passes over its input, a window at a time:
// the first checks every line and works out the few edits (PlanFirmwarePatch),
// the second copies the input with the edits made (WriteFirmwarePatch). Memory
// does not grow with the file, but for a file out of address order, which is
// held whole to find an address given twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "firmware/eeprom_region.h"
#include "firmware/patch_input.h"
#include "intel_hex/piece_writer.h"

namespace weektimer {

struct TFirmwarePatch {
  std::string Text;         // the whole new file (not when written piece by piece)
  TEepromRegion OldRegion;  // what the region held before
  std::size_t RewrittenLines = 0;
  std::size_t AddedRecords = 0;        // data records, without extended address records
  std::vector<std::size_t> TextLines;  // 1-based numbers of the lines without a record, left out
  std::size_t TrimmedLines = 0;        // records written without the blanks around them

  // Whether the region already holds the image: the patch would change no
  // byte of it.
  bool RegionUnchanged() const { return RewrittenLines == 0 && AddedRecords == 0; }
};

// What to do with lines that hold no record.
enum TTextLines {
  tlRefuse,  // throw THexReadError (heTextLine) naming the first of them
  tlDrop,    // leave them out
};

// What the first pass found: the patch without its text, and the edits that
// make the new file from the old.
struct TFirmwarePatchPlan {
  struct TEdit {
    std::uint64_t Offset;  // in the input
    std::size_t Erase;     // bytes of the input replaced there
    std::string Text;
  };
  TFirmwarePatch Patch;
  std::vector<TEdit> Edits;  // in input order
  // Some record has blanks around it: the copy leaves them out as it goes,
  // with no edit kept for each such line.
  bool TrimBlanks = false;
};

// The bytes a pass asks of its input at a time: the memory a patch takes
// beside its own, whatever the size of the file. A line longer than that is
// read in a larger piece.
constexpr std::size_t PatchPieceSize = std::size_t{128} << 10;

// From this size on, the first pass reads an input in a few parts at once,
// on threads of their own where the system has them; the outcome is that of
// one pass in order.
constexpr std::uint64_t PatchPartsFrom = std::uint64_t{4} << 20;

// The first pass: reads `input` through, with every check of ReadHexFile
// (throws THexReadError, or TInputError when it cannot be read).
TFirmwarePatchPlan PlanFirmwarePatch(TPatchInput& input, const TEepromImage& image,
                                     TTextLines textLines = tlRefuse,
                                     std::size_t pieceSize = PatchPieceSize,
                                     std::uint64_t partsFrom = PatchPartsFrom);

// The second pass: hands the new file to `write`, piece by piece; a piece
// may point into the input and lives only until `write` returns. Throws
// TInputError when the input changed since the first pass.
// Its pieces are small enough to stay in the processor's cache between the
// read and the write.
constexpr std::size_t PatchCopySize = std::size_t{128} << 10;
void WriteFirmwarePatch(const TFirmwarePatchPlan& plan, TPatchInput& input,
                        const TPieceWriter& write, std::size_t pieceSize = PatchCopySize);

// Both passes over a file in memory, with every check of the first (throws
// THexReadError); the new file is kept whole in Text.
TFirmwarePatch PatchFirmware(std::string_view text, const TEepromImage& image,
                             TTextLines textLines = tlRefuse);

// The same for a file read already.
TFirmwarePatch PatchFirmware(const THexFile& file, const TEepromImage& image,
                             TTextLines textLines = tlRefuse);

// What a patch would do, worked out without writing anything: its counts and
// the text lines it would leave out (none is refused here).
TFirmwarePatch PlanFirmwarePatch(const THexFile& file, const TEepromImage& image);

// The reason of heTextLine, for the command line.
constexpr std::string_view TextLineReason = "not an Intel HEX record (a pasted heading?)";

}  // namespace weektimer
