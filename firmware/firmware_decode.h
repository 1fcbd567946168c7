// Reading the settings out of a firmware or code file: the region's
// findings, and the lines that PIC tools would refuse though this reader
// passes them over.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "firmware/eeprom_decode.h"
#include "firmware/hex_file.h"

namespace weektimer {

enum TLineFindingKind {
  lkTextLine,      // no record on the line: `patch` refuses it
  lkBlanksAround,  // blanks before the colon or after the checksum: `patch` drops them
};

// A warning about one line.
struct TLineFinding {
  std::size_t Line;  // 1-based
  TLineFindingKind Kind;
};

struct TFirmwareDecode {
  std::vector<TLineFinding> Lines;  // in line order
  TEepromDecode Region;
};

// A first line that reads `heading` is no finding: the caller passes the
// heading of the code file the calculator saves, a file meant to be read here.
TFirmwareDecode DecodeFirmwareFile(const THexFile& file, std::string_view heading);

}  // namespace weektimer
