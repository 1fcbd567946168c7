#include "firmware/firmware_patch.h"

#include <algorithm>
#include <map>
#include <optional>

#include "firmware/file_refusal.h"
#include "firmware/hex_reader.h"
#include "firmware/part_family.h"

namespace weektimer {

namespace {

constexpr std::size_t NewRecordSize = 16;
constexpr std::size_t MaxRecordData = 255;
constexpr std::string_view DefaultEnding = "\r\n";

// Where the region bytes of a record lie, or of a new record: a stretch of
// consecutive addresses.
struct TSpan {
  std::uint64_t Begin;
  std::uint64_t End;                // one past the last byte
  std::optional<std::size_t> Line;  // the index of the line of a record the file holds
  bool Rewrite = false;             // a new record, or one that changes
  std::size_t Size() const { return static_cast<std::size_t>(End - Begin); }
};

// Whether a record under a segment base wraps within its segment.
bool Wraps(const THexRecord& record) {
  return record.ByteAddress(record.Data.size() - 1) !=
         record.ByteAddress(0) + record.Data.size() - 1;
}

// Whether a region byte of `record` differs from `target`.
bool ChangesRegion(const THexRecord& record, const TEepromRegion& target) {
  for (std::size_t i = 0; i < record.Data.size(); ++i) {
    const auto address = record.ByteAddress(i);
    if (InEepromRegion(address) && record.Data[i] != *target.Bytes[RegionIndex(address)])
      return true;
  }
  return false;
}

// PIC tools load HEX files in 16-bit words, so records that are written hold
// whole words: where a record that is written meets another at an odd
// address in the region, the byte there moves to the one below, so that both
// end and start on even addresses. Region bounds are even, so only inner
// edges move. Spans are in address order; the pass goes upwards, so a record
// that a move makes rewritten has its upper edge seen next.
void AlignToWords(std::vector<TSpan>& spans) {
  for (auto& below : spans) {
    if (below.End % 2 == 0 || !InEepromRegion(below.End)) continue;
    for (auto& above : spans) {
      if (above.Begin != below.End || above.Begin == above.End) continue;
      if (!below.Rewrite && !above.Rewrite) continue;
      if (below.Size() >= MaxRecordData) continue;
      // A record the file holds keeps a byte; a new one of one byte goes
      // into the record below it whole.
      if (above.Size() < 2 && above.Line) continue;
      ++below.End;
      ++above.Begin;
      below.Rewrite = above.Rewrite = true;
      break;
    }
  }
}

// The record of `span`'s line remade over the span: region bytes from
// `target`, the others as they were.
std::string RemadeRecord(const THexRecord& record, const TSpan& span, const TEepromRegion& target,
                         TLetterCase letterCase) {
  const auto first = record.ByteAddress(0);
  std::vector<std::uint8_t> data;
  for (auto address = span.Begin; address < span.End; ++address)
    data.push_back(InEepromRegion(address)
                       ? *target.Bytes[RegionIndex(address)]
                       : record.Data[static_cast<std::size_t>(address - first)]);
  const auto offset = static_cast<std::uint16_t>(record.Offset + (span.Begin - first));
  return RecordLine(record.Type, offset, data, letterCase);
}

// A segment record that wraps within its segment, its region bytes set from
// `target`, its shape kept.
std::string WrappedRecord(const THexRecord& record, const TEepromRegion& target,
                          TLetterCase letterCase) {
  std::vector<std::uint8_t> data(record.Data.begin(), record.Data.end());
  for (std::size_t i = 0; i < data.size(); ++i)
    if (const auto address = record.ByteAddress(i); InEepromRegion(address))
      data[i] = *target.Bytes[RegionIndex(address)];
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

std::string BaseRecord(TAddressMode mode, std::uint32_t base, TLetterCase letterCase) {
  const unsigned value = mode == amSegment ? base >> 4 : base >> 16;
  const std::uint8_t data[2] = {static_cast<std::uint8_t>(value >> 8),
                                static_cast<std::uint8_t>(value & 0xFF)};
  return RecordLine(mode == amSegment ? rtExtendedSegment : rtExtendedLinear, 0, data, letterCase);
}

// Where a run of new records goes: before line Before (the end of the file
// when there is none), under the base in force there, and whether a data
// record follows before the next extended address record (then that base
// must be set again after them).
struct TInsertion {
  std::size_t Before = 0;
  std::uint32_t Base = 0;
  TAddressMode Mode = amLinear;
  bool DataFollows = false;
};

// For every address of the region, the line before which a new record for
// it goes: the one after the data record that starts at the highest address
// below it (the later line on a tie), so that a file in address order stays
// in order; the file's first record when none starts below it, where the
// base is 0. Blank lines belong to the line before them, so new records go
// after them too.
class TInsertionPoints {
 public:
  explicit TInsertionPoints(const std::vector<THexLine>& lines) : lines_(lines) {
    // Each record is the place of the first address above its start, and of
    // those after it up to the next such place.
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const auto record = lines[i].Record();
      if (!record) continue;
      if (!firstRecord_) firstRecord_ = i;
      if (record->Type != rtData || record->Data.empty()) continue;
      const auto start = record->ByteAddress(0);
      if (start + 1 >= EepromHexEnd) continue;
      const auto first = RegionIndex(std::max<std::uint64_t>(start + 1, EepromHexBase));
      if (places_[first] && starts_[first] > start) continue;
      places_[first] = i;
      starts_[first] = start;
    }
    for (std::size_t index = 1; index < EepromRegionSize; ++index)
      if (!places_[index]) {
        places_[index] = places_[index - 1];
        starts_[index] = starts_[index - 1];
      }
  }

  TInsertion For(std::uint64_t address) const {
    const auto& place = places_[RegionIndex(address)];
    if (!place) return {*firstRecord_, 0, amLinear, false};
    const auto& line = lines_[*place];
    return {*place + 1, line.Base, line.Mode, DataFollows(*place)};
  }

 private:
  // Whether the first record after line `index` that tells (data, or an
  // extended address) is data.
  bool DataFollows(std::size_t index) const {
    for (auto i = index + 1; i < lines_.size(); ++i) {
      const auto& line = lines_[i];
      if (!line.HasRecord()) continue;
      if (line.Type == rtData) return true;
      if (line.Type == rtExtendedSegment || line.Type == rtExtendedLinear) return false;
    }
    return false;
  }

  const std::vector<THexLine>& lines_;
  std::optional<std::size_t> firstRecord_;
  std::array<std::optional<std::size_t>, EepromRegionSize> places_{};
  std::array<std::uint64_t, EepromRegionSize> starts_{};  // of the place's record
};

}  // namespace

TFirmwarePatch PatchFirmware(const THexFile& file, const TEepromImage& image, TTextLines textLines,
                             std::string_view name) {
  const auto& lines = file.Lines();
  TFirmwarePatch patch;
  patch.OldRegion = ReadEepromRegion(file);
  if (const auto refusal = PartRefusal(file, patch.OldRegion, name))
    throw TFileRefusalError(*refusal);
  if (!lines[0].LeadingMark().empty()) {
    if (textLines == tlRefuse) throw TFileRefusalError({frByteOrderMark});
    patch.DroppedByteOrderMark = true;
  }
  for (const auto& line : lines) {
    if (line.IsText()) {
      if (textLines == tlRefuse)
        throw THexReadError(line.Number, heTextLine, std::string(TextLineReason));
      patch.TextLines.push_back(line.Number);
    }
    patch.TrimmedLines += line.HasBlanksAround();
  }
  const TEepromRegion target = ImageRegion(image);
  const auto letterCase = file.LetterCase();
  const std::string_view ending = lines[0].Ending().empty() ? DefaultEnding : lines[0].Ending();

  // The region records and the new ones in address order, set to whole
  // words.
  std::vector<TSpan> spans;
  std::vector<std::size_t> regionLines;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto record = lines[i].Record();
    if (!record || !TouchesEepromRegion(*record)) continue;
    regionLines.push_back(i);
    // A segment record that wraps within its segment keeps its shape.
    if (Wraps(*record)) continue;
    const auto first = record->ByteAddress(0);
    spans.push_back({first, first + record->Data.size(), i, ChangesRegion(*record, target)});
  }
  for (const auto& run : MissingRuns(patch.OldRegion))
    spans.push_back(
        {EepromHexBase + run.First, EepromHexBase + run.First + run.Size, std::nullopt, true});
  std::stable_sort(spans.begin(), spans.end(),
                   [](const TSpan& a, const TSpan& b) { return a.Begin < b.Begin; });
  AlignToWords(spans);

  // The new records, grouped by the line they go before, and the region
  // records rewritten.
  const TInsertionPoints points(lines);
  std::map<std::size_t, std::pair<TInsertion, std::vector<std::string>>> insertions;
  std::map<std::size_t, std::string> rewritten;
  for (const auto& span : spans) {
    if (span.Line) {
      if (span.Rewrite)
        rewritten[*span.Line] = RemadeRecord(*lines[*span.Line].Record(), span, target, letterCase);
      continue;
    }
    if (span.Size() == 0) continue;
    std::vector<std::uint8_t> data;
    for (auto address = span.Begin; address < span.End; ++address)
      data.push_back(*target.Bytes[RegionIndex(address)]);
    const auto where = points.For(span.Begin);
    auto& group = insertions[where.Before];
    group.first = where;
    group.second.push_back(
        RecordLine(rtData, static_cast<std::uint16_t>(span.Begin), data, letterCase));
    ++patch.AddedRecords;
  }
  for (const auto index : regionLines)
    if (const auto record = *lines[index].Record(); Wraps(record) && ChangesRegion(record, target))
      rewritten[index] = WrappedRecord(record, target, letterCase);
  patch.RewrittenLines = rewritten.size();

  // The file line by line: records without the blanks around them, the
  // blank lines after a line as they were, text lines left out. Runs of
  // lines that stay as they are make one piece.
  auto& pieces = patch.Pieces;
  auto keep = [&pieces](std::string_view bytes) {
    if (bytes.empty()) return;
    if (!pieces.empty() && !pieces.back().Kept.empty() &&
        pieces.back().Kept.data() + pieces.back().Kept.size() == bytes.data()) {
      pieces.back().Kept = {pieces.back().Kept.data(), pieces.back().Kept.size() + bytes.size()};
      return;
    }
    pieces.push_back({bytes, {}});
  };
  auto make = [&pieces](std::string_view bytes) {
    if (pieces.empty() || !pieces.back().Kept.empty()) pieces.emplace_back();
    pieces.back().Made += bytes;
  };
  // Both maps are in line order, as the walk is.
  auto group = insertions.begin();
  auto remade = rewritten.begin();
  for (std::size_t i = 0; i <= lines.size(); ++i) {
    // A byte order mark belongs to the start of the file, also when new
    // records go before the first line; or it is left out.
    std::string_view mark = i < lines.size() && !patch.DroppedByteOrderMark ? lines[i].LeadingMark()
                                                                            : std::string_view();
    if (group != insertions.end() && group->first == i) {
      const auto& [where, records] = (group++)->second;
      keep(mark);
      mark = {};
      // Region addresses are below 64 KiB: under a base of 0 they need no more.
      const bool otherBase = where.Base != 0;
      auto add = [&](const std::string& record) {
        make(record);
        make(ending);
      };
      if (otherBase) add(BaseRecord(where.Mode, 0, letterCase));
      for (const auto& record : records) add(record);
      if (otherBase && where.DataFollows) add(BaseRecord(where.Mode, where.Base, letterCase));
    }
    if (i == lines.size()) break;
    const auto& line = lines[i];
    const auto after = line.WithEnding().substr(line.Text.size());
    if (line.IsText()) {
      keep(after.substr(line.Ending().size()));
    } else if (line.HasRecord()) {
      keep(mark);
      if (remade != rewritten.end() && remade->first == i)
        make((remade++)->second);
      else
        keep(line.RecordText());
      keep(after);
    } else {
      keep(line.WithEnding());
    }
  }
  keep(file.Trailer());
  return patch;
}

std::string TFirmwarePatch::Text() const {
  std::size_t size = 0;
  for (const auto& piece : Pieces) size += piece.Bytes().size();
  std::string text;
  text.reserve(size);
  for (const auto& piece : Pieces) text += piece.Bytes();
  return text;
}

}  // namespace weektimer
