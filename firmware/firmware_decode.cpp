#include "firmware/firmware_decode.h"

#include <algorithm>

namespace weektimer {

TFirmwareDecode DecodeFirmwareFile(const THexFile& file, std::string_view heading) {
  TFirmwareDecode decode;
  for (const auto& line : file.TextLines())
    if (line.Index != 0 || file.Line(0).Text != heading)
      decode.Lines.push_back({line.Number, lkTextLine});
  for (const auto& line : file.BlankedLines())
    decode.Lines.push_back({line.Number, lkBlanksAround});
  std::sort(decode.Lines.begin(), decode.Lines.end(),
            [](const auto& a, const auto& b) { return a.Line < b.Line; });
  decode.Region = DecodeEepromRegion(ReadEepromRegion(file));
  return decode;
}

}  // namespace weektimer
