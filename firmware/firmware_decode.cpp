#include "firmware/firmware_decode.h"

#include "firmware/eeprom_region.h"

namespace weektimer {

TFirmwareDecode DecodeFirmwareFile(const THexFile& file, std::string_view heading) {
  TFirmwareDecode decode;
  for (const auto& line : file.Lines()) {
    // The code file's own heading is meant to be there.
    if (line.IsText() && (line.Number != 1 || line.Text != heading))
      decode.Lines.push_back({line.Number, lkTextLine});
    if (line.HasBlanksAround()) decode.Lines.push_back({line.Number, lkBlanksAround});
  }
  decode.Region = DecodeEepromRegion(ReadEepromRegion(file));
  return decode;
}

}  // namespace weektimer
