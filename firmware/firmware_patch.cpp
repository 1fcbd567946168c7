#include "firmware/firmware_patch.h"

#include <algorithm>
#include <optional>

#include "firmware/file_refusal.h"
#include "firmware/hex_reader.h"
#include "firmware/part_family.h"

namespace weektimer {

namespace {

constexpr std::size_t NewRecordSize = 16;
constexpr std::size_t MaxRecordData = 255;
constexpr std::string_view DefaultEnding = "\r\n";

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

// For every address of the region, the line before which a new record for
// it goes: the one after the data record that starts at the highest address
// below it (the later line on a tie), so that a file in address order stays
// in order; the file's first record when none starts below it, where the
// base is 0. Blank lines belong to the line before them, so new records go
// after them too.
class TInsertionPoints {
 public:
  explicit TInsertionPoints(const std::deque<THexLine>& lines) : lines_(lines) {
    // Each record is the place of the first address above its start, and of
    // those after it up to the next such place.
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const auto& record = lines[i].Record;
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
    const auto& record = *lines_[*place].Record;
    return {*place + 1, record.Base, record.Mode, DataFollows(*place)};
  }

 private:
  // Whether the first record after line `index` that tells (data, or an
  // extended address) is data.
  bool DataFollows(std::size_t index) const {
    for (auto i = index + 1; i < lines_.size(); ++i) {
      const auto& record = lines_[i].Record;
      if (!record) continue;
      if (record->Type == rtData) return true;
      if (record->Type == rtExtendedSegment || record->Type == rtExtendedLinear) return false;
    }
    return false;
  }

  const std::deque<THexLine>& lines_;
  std::optional<std::size_t> firstRecord_;
  std::array<std::optional<std::size_t>, EepromRegionSize> places_{};
  std::array<std::uint64_t, EepromRegionSize> starts_{};  // of the place's record
};

}  // namespace

TPatchPlan PlanPatch(const THexFile& file, const TEepromRegion& old, const TEepromRegion& target) {
  const auto& lines = file.Lines();
  TPatchPlan plan;
  // The region records and the new ones in address order, set to whole
  // words.
  std::vector<TSpan> spans;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto& record = lines[i].Record;
    if (!record || !TouchesEepromRegion(*record)) continue;
    // A segment record that wraps within its segment keeps its shape.
    if (Wraps(*record)) {
      if (ChangesRegion(*record, target)) plan.Wrapped.push_back(i);
      continue;
    }
    const auto first = record->ByteAddress(0);
    spans.push_back({first, first + record->Data.size(), i, ChangesRegion(*record, target)});
  }
  for (const auto& run : MissingRuns(old))
    spans.push_back(
        {EepromHexBase + run.First, EepromHexBase + run.First + run.Size, std::nullopt, true});
  std::stable_sort(spans.begin(), spans.end(),
                   [](const TSpan& a, const TSpan& b) { return a.Begin < b.Begin; });
  AlignToWords(spans);

  const TInsertionPoints points(lines);
  for (const auto& span : spans) {
    if (span.Line) {
      if (span.Rewrite) plan.Rewritten.push_back(span);
    } else if (span.Size() != 0) {
      const auto where = points.For(span.Begin);
      auto& group = plan.Added[where.Before];
      group.Where = where;
      group.Spans.push_back(span);
    }
  }
  return plan;
}

TNewRecords MakeRecords(const THexFile& file, const TPatchPlan& plan, const TEepromRegion& target,
                        std::string_view ending) {
  const auto& lines = file.Lines();
  const auto letterCase = file.LetterCase();
  TNewRecords made;
  for (const auto& span : plan.Rewritten)
    made.Replacing[*span.Line] = RemadeRecord(*lines[*span.Line].Record, span, target, letterCase);
  for (const auto index : plan.Wrapped)
    made.Replacing[index] = WrappedRecord(*lines[index].Record, target, letterCase);
  for (const auto& [before, group] : plan.Added) {
    auto& text = made.Before[before];
    auto add = [&text, ending](const std::string& record) { (text += record) += ending; };
    // Region addresses are below 64 KiB: under a base of 0 they need no more.
    const bool otherBase = group.Where.Base != 0;
    if (otherBase) add(BaseRecord(group.Where.Mode, 0, letterCase));
    for (const auto& span : group.Spans) {
      std::vector<std::uint8_t> data;
      for (auto address = span.Begin; address < span.End; ++address)
        data.push_back(*target.Bytes[RegionIndex(address)]);
      add(RecordLine(rtData, static_cast<std::uint16_t>(span.Begin), data, letterCase));
      ++made.Added;
    }
    if (otherBase && group.Where.DataFollows)
      add(BaseRecord(group.Where.Mode, group.Where.Base, letterCase));
  }
  return made;
}

std::string AssembleFile(const THexFile& file, const TNewRecords& records, bool keepMark) {
  const auto& lines = file.Lines();
  std::string text;
  // Room for it all, so that a large file is not copied while it grows.
  std::size_t room = file.Text().size();
  for (const auto& [index, added] : records.Before) room += added.size();
  text.reserve(room);
  // A byte order mark belongs to the start of the file, also when new
  // records go before the first line.
  if (keepMark) text += lines[0].LeadingMark();
  for (std::size_t i = 0; i <= lines.size(); ++i) {
    if (const auto added = records.Before.find(i); added != records.Before.end())
      text += added->second;
    if (i == lines.size()) break;
    // Records without the blanks around them, the blank lines after a line
    // as they were, text lines left out.
    const auto& line = lines[i];
    const auto after = line.WithEnding().substr(line.Text.size());
    if (line.IsText()) {
      text += after.substr(line.Ending().size());
    } else if (const auto replaced = records.Replacing.find(i);
               replaced != records.Replacing.end()) {
      (text += replaced->second) += after;
    } else if (line.HasRecord() && line.RecordText().size() != line.Text.size()) {
      (text += line.RecordText()) += after;  // without blanks or a byte order mark
    } else {
      text += line.WithEnding();
    }
  }
  text += file.Trailer();
  return text;
}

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
      if (textLines == tlRefuse) throw THexReadError(line.Number, heTextLine);
      patch.TextLines.push_back(line.Number);
    }
    patch.TrimmedLines += line.HasBlanksAround();
  }
  const TEepromRegion target = ImageRegion(image);
  // New lines end as the first line does.
  const std::string_view ending = lines[0].Ending().empty() ? DefaultEnding : lines[0].Ending();
  const auto made = MakeRecords(file, PlanPatch(file, patch.OldRegion, target), target, ending);
  patch.RewrittenLines = made.Replacing.size();
  patch.AddedRecords = made.Added;
  patch.text_ = AssembleFile(file, made, !patch.DroppedByteOrderMark);
  return patch;
}

}  // namespace weektimer
