#include "firmware/firmware_decode.h"

#include <algorithm>

namespace weektimer {

TFirmwareDecode DecodeFirmwareFile(const THexFile& file, std::string_view heading) {
  TFirmwareDecode decode;
  for (const auto index : file.TextLines())
    if (index != 0 || file.Line(0).Text != heading) decode.Lines.push_back({index + 1, lkTextLine});
  for (const auto index : file.BlankedLines()) decode.Lines.push_back({index + 1, lkBlanksAround});
  std::sort(decode.Lines.begin(), decode.Lines.end(),
            [](const auto& a, const auto& b) { return a.Line < b.Line; });
  decode.Region = DecodeEepromRegion(ReadEepromRegion(file));
  return decode;
}

}  // namespace weektimer
