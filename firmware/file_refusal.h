// Files that decode and patch refuse as a whole, before or beside their
// records: no Intel HEX at all, or firmware for a part the timer is not.
#pragma once

#include <cstdint>
#include <stdexcept>

namespace weektimer {

enum TFileRefusalKind {
  frEmpty,             // no byte at all
  frNotIntelHex,       // no record among the first lines, or binary bytes before one
  frByteOrderMark,     // line 1 starts with a UTF-8 byte-order mark (patch only)
  frPic18,             // a PIC18's configuration or data EEPROM (Address: its first byte)
  frEnhancedMidRange,  // data in 0x10000..0x1FFFF: a PIC16F1xxx file
  frAboveClassic,      // other data at or above 0x10000 (Address: the lowest)
  frSplitBytes,        // one half of a split low/high-byte file (INHX8S)
  frProgramWords,      // the EEPROM region holds program words
};

struct TFileRefusal {
  TFileRefusalKind Kind;
  // For frProgramWords: the first high byte that is not 0x00; for frPic18
  // and frAboveClassic: the first byte that tells the part.
  std::uint64_t Address = 0;
  bool operator==(const TFileRefusal&) const = default;
};

// A refusal as an exception; what() is only a short name, the command line
// and the window word the refusal from its kind.
class TFileRefusalError : public std::runtime_error {
 public:
  explicit TFileRefusalError(const TFileRefusal& refusal)
      : std::runtime_error("file refused"), Refusal(refusal) {}
  TFileRefusal Refusal;
};

}  // namespace weektimer
