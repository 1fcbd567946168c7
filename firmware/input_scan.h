// Reading a firmware input through the scanner a piece at a time: what the
// patch's first pass and the decode share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "firmware/hex_reader.h"
#include "firmware/patch_input.h"

namespace weektimer {

// The bytes asked of an input at a time: the memory a read takes beside its
// own, whatever the size of the file. A line longer than that is read in a
// larger piece.
constexpr std::size_t InputPieceSize = std::size_t{128} << 10;

// Shows `visitor` the lines of `input` from `begin` to `end`, a line start or
// the end of the input (UnknownSize: wherever a stream ends), in pieces of
// about `pieceSize`. Throws THexReadError,
// or TInputError when the input cannot be read or ends early.
void ScanInput(TPatchInput& input, std::uint64_t begin, std::uint64_t end, std::size_t pieceSize,
               THexScanner& scanner, THexScanner::TVisitor& visitor);

// After `scanner` has read all of `input`: a file out of address order is
// held whole to sort its records and find an address given two values
// (throws THexReadError); one in order needs nothing more.
void CheckAddressesOnce(TPatchInput& input, const THexScanner& scanner);

}  // namespace weektimer
