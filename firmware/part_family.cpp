#include "firmware/part_family.h"

#include <cctype>
#include <string>

namespace weektimer {

bool SplitByteFileName(std::string_view path) {
  if (path.size() < 4) return false;
  std::string ending(path.substr(path.size() - 4));
  for (auto& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ending == ".hxl" || ending == ".hxh";
}

namespace {

// What the data records alone tell of the part.
struct TSpanFindings {
  bool Above = false;       // a byte no classic mid-range file holds
  bool HalfConfig = false;  // gpasm's INHX8S halves hold one byte of the configuration word each
  void Add(const TDataSpan& span) {
    Above = Above || (span.Size > 0 && span.Address + span.Size > ClassicAddressEnd);
    HalfConfig = HalfConfig || (span.Address == ClassicConfigAddress && span.Size == 1);
  }
};

std::optional<TFileRefusal> Refusal(const TSpanFindings& data, const TEepromRegion& region) {
  if (data.Above) return TFileRefusal{frEnhancedMidRange};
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
  return Refusal(findings, region);
}

std::optional<TFileRefusal> PartRefusal(const THexFile& file, const TEepromRegion& region,
                                        std::string_view name) {
  if (SplitByteFileName(name)) return TFileRefusal{frSplitBytes};
  // Looked at line by line: a table of every record's span would be as
  // large as the line table.
  TSpanFindings findings;
  for (const auto& line : file.Lines())
    if (const auto& record = line.Record; record && record->Type == rtData)
      findings.Add({record->ByteAddress(0), record->Data.size()});
  return Refusal(findings, region);
}

}  // namespace weektimer
