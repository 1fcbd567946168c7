// Finding an address that a HEX file gives two different values.
//
// The same value given twice is harmless (tools write overlapping records),
// but two values leave it to the programmer which one ends up in the chip.
#pragma once

#include <cstdint>

#include "firmware/hex_file.h"

namespace weektimer {

// Whether the data records, taken in line order, each start past the end of
// the one before, as in a file written in address order: then no address is
// given twice. The reader follows that as it goes, so that most files need no
// second look.
class TAddressOrder {
 public:
  // Any record, in line order; data records count. Inline for the reader,
  // which adds millions.
  void Add(const THexRecord& record) {
    if (record.Type != rtData || record.Data.empty()) return;
    if (record.Mode == amSegment) return AddWrapping(record);
    const auto first = record.ByteAddress(0);
    ascending_ = ascending_ && first >= next_;
    next_ = first + record.Data.size();
  }
  bool Ascending() const { return ascending_; }

 private:
  void AddWrapping(const THexRecord& record);  // under a segment base, which may wrap

  std::uint64_t next_ = 0;
  bool ascending_ = true;
};

// Throws THexReadError on the later of the two lines of the first conflict in
// address order.
void CheckAddressConflicts(const THexFile& file);

}  // namespace weektimer
