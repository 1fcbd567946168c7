// Reading the settings out of a firmware or code file: the region's
// findings, and the lines that PIC tools would refuse though this reader
// passes them over.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "firmware/eeprom_decode.h"
#include "firmware/file_refusal.h"
#include "firmware/hex_file.h"

namespace weektimer {

enum TLineFindingKind {
  lkTextLine,       // no record on the line: `patch` refuses it
  lkBlanksAround,   // blanks before the colon or after the checksum: `patch` drops them
  lkByteOrderMark,  // line 1 starts with one: `patch` refuses it
  lkBlankLine,      // the first blank line before the end record, where gpsim stops
  lkTextAfterEnd,   // the first text after the end record (EndLine): loaders never read it
};

// A warning about one line.
struct TLineFinding {
  std::size_t Line;  // 1-based
  TLineFindingKind Kind;
  std::size_t EndLine = 0;  // the end record's, for lkTextAfterEnd
};

struct TFirmwareDecode {
  std::vector<TLineFinding> Lines;  // in line order
  TEepromDecode Region;
};

// A first line that reads `heading` is no finding: the caller passes the
// heading of the code file the calculator saves, a file meant to be read here.
// A file for another part than the timer's (PartRefusal, with the file's
// `name`) throws TFileRefusalError.
TFirmwareDecode DecodeFirmwareFile(const THexFile& file, std::string_view heading,
                                   std::string_view name = {});

}  // namespace weektimer
