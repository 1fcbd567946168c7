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
    AddRun(record.ByteAddress(0), record.Data.size());
  }
  bool Ascending() const { return ascending_; }
  // The records that `next` saw, which follow these in line order.
  void Append(const TAddressOrder& next) {
    if (next.first_ == NoAddress) return;
    ascending_ = ascending_ && next.ascending_ && next.first_ >= next_;
    next_ = next.next_;
    if (first_ == NoAddress) first_ = next.first_;
  }

 private:
  static constexpr std::uint64_t NoAddress = ~std::uint64_t{0};

  void AddWrapping(const THexRecord& record);  // under a segment base, which may wrap
  void AddRun(std::uint64_t address, std::size_t size) {
    if (first_ == NoAddress) first_ = address;
    ascending_ = ascending_ & (address >= next_);
    next_ = address + size;
  }

  std::uint64_t first_ = NoAddress;  // of the first run
  std::uint64_t next_ = 0;           // past the last run
  bool ascending_ = true;
};

// Throws THexReadError on the later of the two lines of the first conflict in
// address order.
void CheckAddressConflicts(const THexFile& file);

}  // namespace weektimer
