#include "firmware/part_family.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <string>

namespace weektimer {

bool SplitByteFileName(std::string_view path) {
  if (path.size() < 4) return false;
  std::string ending(path.substr(path.size() - 4));
  for (auto& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ending == ".hxl" || ending == ".hxh";
}

namespace {

// The first address of `span` in [begin, end), if it has one there.
std::optional<std::uint64_t> FirstIn(const TDataSpan& span, std::uint64_t begin,
                                     std::uint64_t end) {
  if (span.Size == 0 || span.Address >= end || span.Address + span.Size <= begin)
    return std::nullopt;
  return std::max(span.Address, begin);
}

void KeepLowest(std::optional<std::uint64_t>& lowest, std::optional<std::uint64_t> address) {
  if (address && (!lowest || *address < *lowest)) lowest = address;
}

// What the data records alone tell of the part.
struct TSpanFindings {
  std::optional<std::uint64_t> Pic18;  // the lowest address of a PIC18's configuration or EEPROM
  bool Enhanced = false;               // a byte of an enhanced part's IDs, configuration, EEPROM
  std::optional<std::uint64_t> Above;  // the lowest address no classic mid-range file holds
  bool HalfConfig = false;  // gpasm's INHX8S halves hold one byte of the configuration word each
  void Add(const TDataSpan& span) {
    KeepLowest(Pic18, FirstIn(span, Pic18ConfigAddress, Pic18ConfigEnd));
    KeepLowest(Pic18, FirstIn(span, Pic18EepromAddress, Pic18EepromEnd));
    Enhanced = Enhanced || FirstIn(span, ClassicAddressEnd, EnhancedAddressEnd).has_value();
    KeepLowest(Above, FirstIn(span, ClassicAddressEnd, std::numeric_limits<std::uint64_t>::max()));
    HalfConfig = HalfConfig || (span.Address == ClassicConfigAddress && span.Size == 1);
  }
};

std::optional<TFileRefusal> Refusal(const TSpanFindings& data, const TEepromRegion& region,
                                    bool splitName) {
  if (data.Pic18) return TFileRefusal{frPic18, *data.Pic18};
  if (splitName) return TFileRefusal{frSplitBytes};
  if (data.Enhanced) return TFileRefusal{frEnhancedMidRange};
  if (data.Above) return TFileRefusal{frAboveClassic, *data.Above};
  if (data.HalfConfig) return TFileRefusal{frSplitBytes};

  // The high bytes of the region's words: 0x00 for EEPROM bytes.
  std::optional<std::uint64_t> first;
  std::size_t highBytes = 0;
  bool beyondProgramWords = false;
  for (unsigned a = 0; a < EepromSize; ++a) {
    const auto& pad = region.PadByte(a);
    if (!pad || *pad == 0) continue;
    if (!first) first = EepromHexAddress(a) + 1;
    ++highBytes;
    beyondProgramWords = beyondProgramWords || *pad > ProgramWordHighMax;
  }
  if (highBytes < 2) return std::nullopt;
  // Bytes that no 14-bit word has are the neighbours of a split-byte half.
  if (beyondProgramWords) return TFileRefusal{frSplitBytes};
  return TFileRefusal{frProgramWords, *first};
}

}  // namespace

std::optional<TFileRefusal> PartRefusal(std::span<const TDataSpan> data,
                                        const TEepromRegion& region) {
  TSpanFindings findings;
  for (const auto& span : data) findings.Add(span);
  return Refusal(findings, region, false);
}

std::optional<TFileRefusal> PartRefusal(const THexFile& file, const TEepromRegion& region,
                                        std::string_view name) {
  // Looked at line by line: a table of every record's span would be as
  // large as the line table.
  TSpanFindings findings;
  for (const auto& line : file.Lines())
    if (const auto& record = line.Record; record && record->Type == rtData)
      findings.Add({record->ByteAddress(0), record->Data.size()});
  return Refusal(findings, region, SplitByteFileName(name));
}

}  // namespace weektimer
