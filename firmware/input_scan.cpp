#include "firmware/input_scan.h"

#include <algorithm>

namespace weektimer {

void ScanInput(TPatchInput& input, std::uint64_t begin, std::uint64_t end, std::size_t pieceSize,
               THexScanner& scanner, THexScanner::TVisitor& visitor) {
  std::size_t size = pieceSize;
  for (std::uint64_t offset = begin; offset < end;) {
    const auto asked = static_cast<std::size_t>(std::min<std::uint64_t>(size, end - offset));
    const auto piece = input.Piece(offset, asked);
    // A stream of unknown size ends where a piece comes short.
    if (piece.empty() && end == UnknownSize && input.Size() == offset) break;
    if (piece.empty()) throw TInputError("changed while it was being read");
    const bool last = offset + piece.size() >= end || (end == UnknownSize && piece.size() < asked);
    const auto read = scanner.Scan(piece, last, visitor);
    if (last) break;
    offset += read;
    // A line longer than a piece is read in a larger one.
    size = read == 0 ? 2 * size : pieceSize;
  }
}

void CheckAddressesOnce(TPatchInput& input, const THexScanner& scanner) {
  if (scanner.AddressesAscending()) return;
  // An input in memory gives a view of itself; a file is read into the
  // input's own buffer.
  const auto total = static_cast<std::size_t>(input.Size());
  const auto text = input.Piece(0, total);
  if (text.size() != total) throw TInputError("changed while it was being read");
  ReadHexFile(text);
}

}  // namespace weektimer
