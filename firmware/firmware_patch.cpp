#include "firmware/firmware_patch.h"

namespace weektimer {

namespace {

constexpr std::size_t NewRecordSize = 16;
constexpr std::string_view DefaultEnding = "\r\n";

void AppendLine(std::string& text, std::string_view line, std::string_view ending) {
  text += line;
  text += ending;
}

// The record of `line` with its region bytes set from `target`, or nothing
// when none of them changes.
std::optional<std::string> RewrittenRecord(const THexRecord& record, const TEepromRegion& target,
                                           TLetterCase letterCase) {
  auto data = record.Data;
  bool changed = false;
  for (std::size_t i = 0; i < data.size(); ++i) {
    const auto address = record.ByteAddress(i);
    if (!InEepromRegion(address)) continue;
    const auto value = *target.Bytes[address - EepromHexBase];
    changed = changed || data[i] != value;
    data[i] = value;
  }
  if (!changed) return std::nullopt;
  return RecordLine(record.Type, record.Offset, data, letterCase);
}

// New records for the region bytes the file lacks: runs of missing bytes,
// cut at every 16-byte row of the region.
std::vector<std::string> MissingRecords(const TEepromRegion& old, const TEepromRegion& target,
                                        TLetterCase letterCase) {
  std::vector<std::string> records;
  std::size_t i = 0;
  while (i < EepromRegionSize) {
    if (old.Bytes[i]) {
      ++i;
      continue;
    }
    std::vector<std::uint8_t> data;
    const std::size_t first = i;
    do data.push_back(*target.Bytes[i++]);
    while (i < EepromRegionSize && !old.Bytes[i] && i % NewRecordSize != 0);
    records.push_back(RecordLine(rtData, static_cast<std::uint16_t>(EepromHexBase + first), data,
                                 letterCase));
  }
  return records;
}

}  // namespace

TFirmwarePatch PatchFirmware(const THexFile& file, const TEepromImage& image) {
  TFirmwarePatch patch;
  patch.OldRegion = ReadEepromRegion(file);
  const TEepromRegion target = ImageRegion(image);
  const auto missing = MissingRecords(patch.OldRegion, target, file.LetterCase);
  const std::string_view ending =
      file.Lines.empty() || file.Lines.front().Ending.empty() ? DefaultEnding
                                                              : file.Lines.front().Ending;

  for (std::size_t index = 0; index < file.Lines.size(); ++index) {
    const auto& line = file.Lines[index];
    if (index == file.EndLine && !missing.empty()) {
      const auto& end = *line.Record;
      if (end.Base != 0) {
        const std::uint8_t zero[2] = {0, 0};
        AppendLine(patch.Text,
                   RecordLine(end.Mode == amSegment ? rtExtendedSegment : rtExtendedLinear, 0,
                              zero, file.LetterCase),
                   ending);
      }
      for (const auto& record : missing) AppendLine(patch.Text, record, ending);
      patch.AddedRecords = missing.size();
    }
    std::optional<std::string> rewritten;
    if (line.Record && line.Record->Type == rtData)
      rewritten = RewrittenRecord(*line.Record, target, file.LetterCase);
    if (!rewritten) {
      AppendLine(patch.Text, line.Text, line.Ending);
      continue;
    }
    patch.Text += line.Text.substr(0, line.RecordBegin);
    patch.Text += *rewritten;
    AppendLine(patch.Text, line.Text.substr(line.RecordEnd), line.Ending);
    ++patch.RewrittenLines;
  }
  return patch;
}

}  // namespace weektimer
