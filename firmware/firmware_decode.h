// Reading the settings out of a firmware or code file: the region's
// findings, and the lines that PIC tools would refuse though this reader
// passes them over.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "firmware/eeprom_decode.h"
#include "firmware/hex_file.h"
#include "firmware/input_scan.h"
#include "firmware/patch_input.h"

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
// The file is read a piece at a time, with every check of ReadHexFile, and is
// not held whole but when it is out of address order. Throws THexReadError,
// or TInputError when it cannot be read.
TFirmwareDecode DecodeFirmwareFile(TPatchInput& input, std::string_view heading,
                                   std::size_t pieceSize = InputPieceSize);

}  // namespace weektimer
