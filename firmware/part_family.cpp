#include "firmware/part_family.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace weektimer {

bool SplitByteFileName(std::string_view path) {
  if (path.size() < 4) return false;
  std::string ending(path.substr(path.size() - 4));
  for (auto& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ending == ".hxl" || ending == ".hxh";
}

std::optional<TFileRefusal> PartRefusal(std::span<const TDataSpan> data,
                                        const TEepromRegion& region) {
  const auto above = std::any_of(data.begin(), data.end(), [](const TDataSpan& span) {
    return span.Size > 0 && span.Address + span.Size > ClassicAddressEnd;
  });
  if (above) return TFileRefusal{frEnhancedMidRange};
  // gpasm's INHX8S halves hold one byte of the configuration word each.
  const auto halfConfig = std::any_of(data.begin(), data.end(), [](const TDataSpan& span) {
    return span.Address == ClassicConfigAddress && span.Size == 1;
  });
  if (halfConfig) return TFileRefusal{frSplitBytes};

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

std::optional<TFileRefusal> PartRefusal(const THexFile& file, const TEepromRegion& region,
                                        std::string_view name) {
  if (SplitByteFileName(name)) return TFileRefusal{frSplitBytes};
  std::vector<TDataSpan> data;
  for (const auto& line : file.Lines())
    if (const auto record = line.Record(); record && record->Type == rtData)
      data.push_back({record->ByteAddress(0), record->Data.size()});
  return PartRefusal(data, region);
}

}  // namespace weektimer
