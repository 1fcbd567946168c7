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
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "firmware/eeprom_region.h"
#include "firmware/file_refusal.h"
#include "firmware/hex_file.h"

namespace weektimer {

// What to do with lines that hold no record, and with a UTF-8 byte-order
// mark at the start, which PIC loaders do not read either.
enum TTextLines {
  tlRefuse,  // throw THexReadError (heTextLine) naming the first of them, or
             // TFileRefusalError (frByteOrderMark)
  tlDrop,    // leave them out
};

struct TFirmwarePatch {
  const std::string& Text() const { return text_; }  // the whole new file
  TEepromRegion OldRegion;                           // what the region held before
  std::size_t RewrittenLines = 0;
  std::size_t AddedRecords = 0;        // data records, without extended address records
  std::vector<std::size_t> TextLines;  // 1-based numbers of the lines without a record, left out
  std::size_t TrimmedLines = 0;        // records written without the blanks around them
  bool DroppedByteOrderMark = false;   // the UTF-8 byte-order mark of line 1 left out

  // Whether the region already holds the image: the patch would change no
  // byte of it.
  bool RegionUnchanged() const { return RewrittenLines == 0 && AddedRecords == 0; }

 private:
  friend TFirmwarePatch PatchFirmware(const THexFile& file, const TEepromImage& image,
                                      TTextLines textLines, std::string_view name);
  std::string text_;
};

// The new file, with every check of the reader made before (the file is read
// already) and the text lines refused here, before anything is written. A
// file for another part than the timer's (PartRefusal, with the file's
// `name`) throws TFileRefusalError. What follows the end record is kept as
// it is.
TFirmwarePatch PatchFirmware(const THexFile& file, const TEepromImage& image,
                             TTextLines textLines = tlRefuse, std::string_view name = {});

// The three steps of PatchFirmware, each of which can be read (and tried)
// on its own.

// Where the region bytes of a record lie, or of a new record: a stretch of
// consecutive addresses.
struct TSpan {
  std::uint64_t Begin;
  std::uint64_t End;                // one past the last byte
  std::optional<std::size_t> Line;  // the index of the line of a record the file holds
  bool Rewrite = false;             // a new record, or one that changes
  std::size_t Size() const { return static_cast<std::size_t>(End - Begin); }
  bool operator==(const TSpan&) const = default;
};

// Where a run of new records goes: before line Before (by index), under the
// base in force there, and whether a data record follows before the next
// extended address record (then that base must be set again after them).
struct TInsertion {
  std::size_t Before = 0;
  std::uint32_t Base = 0;
  TAddressMode Mode = amLinear;
  bool DataFollows = false;
  bool operator==(const TInsertion&) const = default;
};

// The new records that go before one line, in address order.
struct TAddedGroup {
  TInsertion Where;
  std::vector<TSpan> Spans;
};

// What changes in a file.
struct TPatchPlan {
  std::vector<TSpan> Rewritten;      // records rewritten over their span, widened to whole words
  std::vector<std::size_t> Wrapped;  // lines of segment records that wrap and change
  std::map<std::size_t, TAddedGroup> Added;  // by the index of the line they go before
};

// Step 1: which records of the region change (over which span), which
// region bytes the file lacks and where the records that add them go.
TPatchPlan PlanPatch(const THexFile& file, const TEepromRegion& old, const TEepromRegion& target);

// The records made anew, by the index of the line they replace or go before.
struct TNewRecords {
  std::map<std::size_t, std::string> Replacing;  // a record's text, without line end
  std::map<std::size_t, std::string> Before;     // whole lines, each ending in `ending`
  std::size_t Added = 0;                         // data records among them
};

// Step 2: the records of `plan`, their region bytes from `target`, hex
// letters in the file's case.
TNewRecords MakeRecords(const THexFile& file, const TPatchPlan& plan, const TEepromRegion& target,
                        std::string_view ending);

// Step 3: the new file, from the old lines and the new ones: records without
// the blanks around them, text lines left out, the leading byte order mark
// only where `keepMark`, the trailer as it was.
std::string AssembleFile(const THexFile& file, const TNewRecords& records, bool keepMark);

}  // namespace weektimer
