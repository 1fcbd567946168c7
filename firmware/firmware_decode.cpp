#include "firmware/firmware_decode.h"

#include <algorithm>

#include "code_output/code_text.h"

namespace weektimer {

namespace {

bool IsCodeHeading(std::string_view text) {
  static const std::string heading = ToWindows1251(CodeHeading).value_or(std::string());
  return text == heading || text == CodeHeading;
}

}  // namespace

TFirmwareDecode DecodeFirmwareFile(const THexFile& file) {
  TFirmwareDecode decode;
  for (const auto index : file.TextLines())
    if (index != 0 || !IsCodeHeading(file.Line(0).Text))
      decode.Lines.push_back({index + 1, lkTextLine});
  for (const auto index : file.BlankedLines()) decode.Lines.push_back({index + 1, lkBlanksAround});
  std::sort(decode.Lines.begin(), decode.Lines.end(),
            [](const auto& a, const auto& b) { return a.Line < b.Line; });
  decode.Region = DecodeEepromRegion(ReadEepromRegion(file));
  return decode;
}

}  // namespace weektimer
