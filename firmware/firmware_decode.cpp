#include "firmware/firmware_decode.h"

#include <algorithm>

#include "firmware/eeprom_region.h"

namespace weektimer {

namespace {

// What a decode keeps of the lines as they pass: the findings, and the bytes
// of the region.
class TDecodeScan final : public THexScanner::TVisitor {
 public:
  TDecodeScan(TFirmwareDecode& decode, std::string_view heading)
      : decode_(decode), heading_(heading) {}

  void Line(const TScannedLine& line) override {
    if (line.Blank) return;
    const std::size_t number = line.Index + 1;
    const THexRecord* record = line.Record;
    if (!record) {
      // A blank first line is no text, and the code file's own heading is
      // meant to be there.
      if (!std::all_of(line.Text.begin(), line.Text.end(), IsBlank) &&
          (line.Index != 0 || line.Text != heading_))
        decode_.Lines.push_back({number, lkTextLine});
      return;
    }
    const std::size_t bom =
        line.Offset == 0 && line.Text.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0;
    if (line.RecordBegin != bom || line.RecordEnd != line.Text.size())
      decode_.Lines.push_back({number, lkBlanksAround});
    // A large file is mostly data above the region: no byte of a record lies
    // below the base in force on its line.
    if (line.Base >= EepromHexEnd || !TouchesEepromRegion(*record)) return;
    for (std::size_t i = 0; i < record->Data.size(); ++i)
      if (const auto address = record->ByteAddress(i); InEepromRegion(address))
        region_.Bytes[address - EepromHexBase] = record->Data[i];
  }

  const TEepromRegion& Region() const { return region_; }

 private:
  TFirmwareDecode& decode_;
  std::string_view heading_;
  TEepromRegion region_;
};

}  // namespace

TFirmwareDecode DecodeFirmwareFile(TPatchInput& input, std::string_view heading,
                                   std::size_t pieceSize) {
  TFirmwareDecode decode;
  TDecodeScan scan(decode, heading);
  THexScanner scanner;
  ScanInput(input, 0, input.Size(), pieceSize, scanner, scan);
  scanner.Finish();
  CheckAddressesOnce(input, scanner);
  decode.Region = DecodeEepromRegion(scan.Region());
  return decode;
}

}  // namespace weektimer
