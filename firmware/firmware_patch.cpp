#include "firmware/firmware_patch.h"

#include <map>

namespace weektimer {

namespace {

constexpr std::size_t NewRecordSize = 16;
constexpr std::string_view DefaultEnding = "\r\n";

// Hands the new file's pieces on, joining pieces that lie next to each other
// in the text that was read: the lines copied as they were leave in a few
// large pieces instead of one per line.
class TPieceJoiner {
 public:
  explicit TPieceJoiner(const TPieceWriter& write) : write_(write) {}
  ~TPieceJoiner() = default;
  TPieceJoiner(const TPieceJoiner&) = delete;
  TPieceJoiner& operator=(const TPieceJoiner&) = delete;

  // A piece of the text that was read, which outlives the joiner.
  void Keep(std::string_view piece) {
    if (!pending_.empty() && pending_.data() + pending_.size() == piece.data())
      pending_ = std::string_view(pending_.data(), pending_.size() + piece.size());
    else {
      Flush();
      pending_ = piece;
    }
  }
  // A piece made here, handed on at once.
  void Add(std::string_view piece) {
    Flush();
    write_(piece);
  }
  void AddLine(std::string_view line, std::string_view ending) {
    Add(line);
    Keep(ending);
  }
  void Flush() {
    if (!pending_.empty()) write_(pending_);
    pending_ = {};
  }

 private:
  const TPieceWriter& write_;
  std::string_view pending_;
};

// The record with its region bytes set from `target`, or nothing when none of
// them changes.
std::optional<std::string> RewrittenRecord(const THexRecord& record, const TEepromRegion& target,
                                           TLetterCase letterCase) {
  if (!TouchesEepromRegion(record)) return std::nullopt;
  std::vector<std::uint8_t> data(record.Data.begin(), record.Data.end());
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

struct TMissingRun {
  std::size_t First;  // region index of its first byte
  std::size_t Size;
};

// The runs of region bytes the file lacks, cut at every 16-byte row.
std::vector<TMissingRun> MissingRuns(const TEepromRegion& old) {
  std::vector<TMissingRun> runs;
  std::size_t i = 0;
  while (i < EepromRegionSize) {
    if (old.Bytes[i]) {
      ++i;
      continue;
    }
    const std::size_t first = i;
    do ++i;
    while (i < EepromRegionSize && !old.Bytes[i] && i % NewRecordSize != 0);
    runs.push_back({first, i - first});
  }
  return runs;
}

// The line before which a run goes: the one after the data record that
// starts at the highest address below it (the later line on a tie), so that
// a file in address order stays in order; the first record of the file when
// none starts below it.
std::size_t InsertionPoint(const THexFile& file, std::uint64_t address) {
  std::optional<std::size_t> after;
  std::uint64_t afterAddress = 0;
  std::optional<std::size_t> firstRecord;
  for (std::size_t index = 0; index < file.LineCount(); ++index) {
    const auto record = file.Line(index).Record;
    if (!record) continue;
    if (!firstRecord) firstRecord = index;
    if (record->Type != rtData || record->Data.empty()) continue;
    const auto start = record->ByteAddress(0);
    if (start < address && (!after || start >= afterAddress)) {
      after = index;
      afterAddress = start;
    }
  }
  return after ? *after + 1 : *firstRecord;
}

// The record at or after line `index`: its Base is the base in force before
// the line. There is one, since the end record comes last.
THexRecord NextRecord(const THexFile& file, std::size_t index) {
  for (;; ++index)
    if (auto record = file.Line(index).Record) return *record;
}

// Whether a data record comes at or after line `index` before the next
// extended address record, so that the base in force there must be set again.
bool DataFollows(const THexFile& file, std::size_t index) {
  for (std::size_t i = index; i < file.LineCount(); ++i) {
    const auto record = file.Line(i).Record;
    if (!record) continue;
    if (record->Type == rtExtendedSegment || record->Type == rtExtendedLinear) return false;
    if (record->Type == rtData) return true;
  }
  return false;
}

std::string BaseRecord(TAddressMode mode, std::uint32_t base, TLetterCase letterCase) {
  const unsigned value = mode == amSegment ? base >> 4 : base >> 16;
  const std::uint8_t data[2] = {static_cast<std::uint8_t>(value >> 8),
                                static_cast<std::uint8_t>(value & 0xFF)};
  return RecordLine(mode == amSegment ? rtExtendedSegment : rtExtendedLinear, 0, data, letterCase);
}

}  // namespace

TFirmwarePatch PatchFirmware(const THexFile& file, const TEepromImage& image,
                             const TPieceWriter& write) {
  TFirmwarePatch patch;
  const auto regionLines = EepromRegionLines(file);
  patch.OldRegion = ReadEepromRegion(file, regionLines);
  const TEepromRegion target = ImageRegion(image);
  const THexLine firstLine = file.LineCount() == 0 ? THexLine{} : file.Line(0);
  const std::string_view ending = firstLine.Ending.empty() ? DefaultEnding : firstLine.Ending;

  // The new records, grouped by the line they go before.
  std::map<std::size_t, std::vector<std::string>> insertions;
  for (const auto& run : MissingRuns(patch.OldRegion)) {
    std::vector<std::uint8_t> data;
    for (std::size_t i = run.First; i < run.First + run.Size; ++i) data.push_back(*target.Bytes[i]);
    const auto address = EepromHexBase + run.First;
    insertions[InsertionPoint(file, address)].push_back(
        RecordLine(rtData, static_cast<std::uint16_t>(address), data, file.LetterCase()));
    ++patch.AddedRecords;
  }

  TPieceJoiner out(write);
  // A byte order mark belongs to the start of the file, also when new records
  // go before the first line.
  const bool byteOrderMark = firstLine.Text.starts_with(ByteOrderMark);
  if (byteOrderMark) out.Keep(firstLine.Text.substr(0, ByteOrderMark.size()));

  auto nextRegionLine = regionLines.begin();
  for (std::size_t index = 0; index < file.LineCount(); ++index) {
    if (auto group = insertions.find(index); group != insertions.end()) {
      // Region addresses are below 64 KiB: under a base of 0 they need no more.
      const auto& next = NextRecord(file, index);
      const bool otherBase = next.Base != 0;
      if (otherBase) out.AddLine(BaseRecord(next.Mode, 0, file.LetterCase()), ending);
      for (const auto& record : group->second) out.AddLine(record, ending);
      if (otherBase && DataFollows(file, index))
        out.AddLine(BaseRecord(next.Mode, next.Base, file.LetterCase()), ending);
    }

    const std::size_t skip = index == 0 && byteOrderMark ? ByteOrderMark.size() : 0;
    // Only a line with region bytes can change; the others are copied
    // without being made again.
    if (nextRegionLine == regionLines.end() || *nextRegionLine != index) {
      out.Keep(file.LineWithEnding(index).substr(skip));
      continue;
    }
    ++nextRegionLine;
    const auto line = file.Line(index);
    const std::string_view text = std::string_view(line.Text).substr(skip);
    const auto rewritten = RewrittenRecord(*line.Record, target, file.LetterCase());
    // The line end and the blank lines that belong to the line.
    const auto after = file.LineWithEnding(index).substr(line.Text.size());
    if (rewritten) {
      out.Keep(text.substr(0, line.RecordBegin - skip));
      out.Add(*rewritten);
      out.Keep(text.substr(line.RecordEnd - skip));
      ++patch.RewrittenLines;
    } else {
      out.Keep(text);
    }
    out.Keep(after);
  }
  out.Flush();
  return patch;
}

TFirmwarePatch PatchFirmware(const THexFile& file, const TEepromImage& image) {
  std::string text;
  auto patch = PatchFirmware(file, image, [&text](std::string_view piece) { text += piece; });
  patch.Text = std::move(text);
  return patch;
}

}  // namespace weektimer
