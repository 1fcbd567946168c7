// Finding an address that a HEX file gives two different values.
//
// The same value given twice is harmless (tools write overlapping records),
// but two values leave it to the programmer which one ends up in the chip.
#pragma once

#include "firmware/hex_file.h"

namespace weektimer {

// Throws THexReadError on the later of the two lines of the first conflict in
// address order.
void CheckAddressConflicts(const THexFile& file);

}  // namespace weektimer
