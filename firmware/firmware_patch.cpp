#include "firmware/firmware_patch.h"

#include <map>

namespace weektimer {

namespace {

constexpr std::size_t NewRecordSize = 16;
constexpr std::size_t MaxRecordData = 255;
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

// Where the region bytes of a record lie, or of a new record: a stretch of
// consecutive addresses.
struct TSpan {
  std::uint64_t Begin;
  std::uint64_t End;                // one past the last byte
  std::optional<std::size_t> Line;  // the line index of a record the file holds
  bool Rewrite = false;             // a new record, or one that changes
  std::size_t Size() const { return static_cast<std::size_t>(End - Begin); }
};

// Whether a region byte of `record` differs from `target`.
bool ChangesRegion(const THexRecord& record, const TEepromRegion& target) {
  for (std::size_t i = 0; i < record.Data.size(); ++i) {
    const auto address = record.ByteAddress(i);
    if (InEepromRegion(address) && record.Data[i] != *target.Bytes[address - EepromHexBase])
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
    data.push_back(InEepromRegion(address) ? *target.Bytes[address - EepromHexBase]
                                           : record.Data[address - first]);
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
      data[i] = *target.Bytes[address - EepromHexBase];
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

// Whether line `index` is the one `next` points at in `lines`, stepping on.
bool TakeLine(std::vector<std::size_t>::const_iterator& next, const std::vector<std::size_t>& lines,
              std::size_t index) {
  if (next == lines.end() || *next != index) return false;
  ++next;
  return true;
}
bool TakeLine(std::vector<THexFile::TMarkedLine>::const_iterator& next,
              const std::vector<THexFile::TMarkedLine>& lines, std::size_t index) {
  if (next == lines.end() || next->Index != index) return false;
  ++next;
  return true;
}

std::string BaseRecord(TAddressMode mode, std::uint32_t base, TLetterCase letterCase) {
  const unsigned value = mode == amSegment ? base >> 4 : base >> 16;
  const std::uint8_t data[2] = {static_cast<std::uint8_t>(value >> 8),
                                static_cast<std::uint8_t>(value & 0xFF)};
  return RecordLine(mode == amSegment ? rtExtendedSegment : rtExtendedLinear, 0, data, letterCase);
}

}  // namespace

TFirmwarePatch PatchFirmware(const THexFile& file, const TEepromImage& image,
                             const TPieceWriter& write, TTextLines textLines) {
  TFirmwarePatch patch;
  const auto& textIndices = file.TextLines();
  if (textLines == tlRefuse && !textIndices.empty())
    throw THexReadError(textIndices.front().Number, heTextLine, std::string(TextLineReason));
  for (const auto& line : textIndices) patch.TextLines.push_back(line.Number);
  const auto regionLines = EepromRegionLines(file);
  patch.OldRegion = ReadEepromRegion(file, regionLines);
  const TEepromRegion target = ImageRegion(image);
  const THexLine firstLine = file.LineCount() == 0 ? THexLine{} : file.Line(0);
  const std::string_view ending = firstLine.Ending.empty() ? DefaultEnding : firstLine.Ending;

  // The region records and the new ones in address order, set to whole words.
  std::vector<TSpan> spans;
  for (const auto index : regionLines) {
    const auto record = *file.Line(index).Record;
    const auto first = record.ByteAddress(0);
    // A segment record that wraps within its segment keeps its shape.
    if (record.ByteAddress(record.Data.size() - 1) != first + record.Data.size() - 1) continue;
    spans.push_back({first, first + record.Data.size(), index, ChangesRegion(record, target)});
  }
  for (const auto& run : MissingRuns(patch.OldRegion))
    spans.push_back(
        {EepromHexBase + run.First, EepromHexBase + run.First + run.Size, std::nullopt, true});
  std::stable_sort(spans.begin(), spans.end(),
                   [](const TSpan& a, const TSpan& b) { return a.Begin < b.Begin; });
  AlignToWords(spans);
  std::map<std::size_t, const TSpan*> lineSpans;
  for (const auto& span : spans)
    if (span.Line) lineSpans[*span.Line] = &span;

  // The new records, grouped by the line they go before.
  std::map<std::size_t, std::vector<std::string>> insertions;
  for (const auto& span : spans) {
    if (span.Line || span.Size() == 0) continue;
    std::vector<std::uint8_t> data;
    for (auto address = span.Begin; address < span.End; ++address)
      data.push_back(*target.Bytes[address - EepromHexBase]);
    insertions[InsertionPoint(file, span.Begin)].push_back(
        RecordLine(rtData, static_cast<std::uint16_t>(span.Begin), data, file.LetterCase()));
    ++patch.AddedRecords;
  }

  TPieceJoiner out(write);
  // A byte order mark belongs to the start of the file, also when new records
  // go before the first line; a text line that is left out takes it along.
  const bool byteOrderMark = firstLine.Record && firstLine.Text.starts_with(ByteOrderMark);
  if (byteOrderMark) out.Keep(firstLine.Text.substr(0, ByteOrderMark.size()));

  // The lines to make again, in order: those with region bytes and those
  // whose record stands among blanks. Text lines are left out.
  auto nextRegionLine = regionLines.begin();
  auto nextBlanked = file.BlankedLines().begin();
  auto nextText = textIndices.begin();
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
    if (TakeLine(nextText, textIndices, index)) {
      // Left out; the blank lines after it stay, as blank lines do.
      const auto line = file.Line(index);
      out.Keep(file.LineWithEnding(index).substr(line.Text.size() + line.Ending.size()));
      continue;
    }
    const bool region = TakeLine(nextRegionLine, regionLines, index);
    const bool blanked = TakeLine(nextBlanked, file.BlankedLines(), index);

    // The other lines are copied without being made again.
    if (!region && !blanked) {
      const std::size_t skip = index == 0 && byteOrderMark ? ByteOrderMark.size() : 0;
      out.Keep(file.LineWithEnding(index).substr(skip));
      continue;
    }
    const auto line = file.Line(index);
    std::optional<std::string> rewritten;
    if (region) {
      if (const auto span = lineSpans.find(index); span != lineSpans.end()) {
        if (span->second->Rewrite)
          rewritten = RemadeRecord(*line.Record, *span->second, target, file.LetterCase());
      } else if (ChangesRegion(*line.Record, target)) {
        rewritten = WrappedRecord(*line.Record, target, file.LetterCase());
      }
    }
    if (rewritten) {
      out.Add(*rewritten);
      ++patch.RewrittenLines;
    } else {
      out.Keep(line.Text.substr(line.RecordBegin, line.RecordEnd - line.RecordBegin));
    }
    // The line end and the blank lines that belong to the line.
    out.Keep(file.LineWithEnding(index).substr(line.Text.size()));
    patch.TrimmedLines += blanked;
  }
  out.Flush();
  return patch;
}

TFirmwarePatch PatchFirmware(const THexFile& file, const TEepromImage& image,
                             TTextLines textLines) {
  std::string text;
  auto patch = PatchFirmware(
      file, image, [&text](std::string_view piece) { text += piece; }, textLines);
  patch.Text = std::move(text);
  return patch;
}

TFirmwarePatch PlanFirmwarePatch(const THexFile& file, const TEepromImage& image) {
  return PatchFirmware(
      file, image, [](std::string_view) {}, tlDrop);
}

}  // namespace weektimer
