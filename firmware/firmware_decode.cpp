#include "firmware/firmware_decode.h"

#include <algorithm>

#include "firmware/eeprom_region.h"
#include "firmware/part_family.h"

namespace weektimer {

TFirmwareDecode DecodeFirmwareFile(const THexFile& file, std::string_view heading,
                                   std::string_view name) {
  const auto region = ReadEepromRegion(file);
  if (const auto refusal = PartRefusal(file, region, name)) throw TFileRefusalError(*refusal);
  TFirmwareDecode decode;
  if (!file.Lines()[0].LeadingMark().empty()) decode.Lines.push_back({1, lkByteOrderMark});
  for (const auto& line : file.Lines()) {
    // The code file's own heading is meant to be there.
    if (line.IsText() && (line.Number != 1 || line.Text != heading))
      decode.Lines.push_back({line.Number, lkTextLine});
    if (line.HasBlanksAround()) decode.Lines.push_back({line.Number, lkBlanksAround});
  }
  if (file.FirstBlankLine() != 0) decode.Lines.push_back({file.FirstBlankLine(), lkBlankLine});
  if (file.TrailerTextLine() != 0)
    decode.Lines.push_back({file.TrailerTextLine(), lkTextAfterEnd, file.Lines().back().Number});
  std::stable_sort(decode.Lines.begin(), decode.Lines.end(),
                   [](const TLineFinding& a, const TLineFinding& b) { return a.Line < b.Line; });
  decode.Region = DecodeEepromRegion(region);
  return decode;
}

}  // namespace weektimer
