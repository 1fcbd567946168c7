#include "firmware/firmware_patch.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>

#ifndef _WIN32
#include <pthread.h>
#endif

#include "firmware/hex_reader.h"
#include "firmware/input_scan.h"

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

std::string BaseRecord(TAddressMode mode, std::uint32_t base, TLetterCase letterCase) {
  const unsigned value = mode == amSegment ? base >> 4 : base >> 16;
  const std::uint8_t data[2] = {static_cast<std::uint8_t>(value >> 8),
                                static_cast<std::uint8_t>(value & 0xFF)};
  return RecordLine(mode == amSegment ? rtExtendedSegment : rtExtendedLinear, 0, data, letterCase);
}

// Where a run of new records goes: before the line at Offset, under the base
// in force there, and whether a data record follows before the next extended
// address record (then that base must be set again after them).
struct TInsertion {
  std::uint64_t Offset = 0;
  std::uint32_t Base = 0;
  TAddressMode Mode = amLinear;
  bool DataFollows = false;
};

// A line of the file with a byte of the region: what a rewrite needs of it.
struct TRegionLine {
  // The input a rewrite replaces: the record and the blanks around it (not
  // a byte order mark).
  std::uint64_t EditOffset;
  std::size_t EditSize;
  std::string RecordText;  // from its ":" to its checksum
  THexRecordType Type;
  std::uint16_t Offset;
  std::uint32_t Base;
  TAddressMode Mode;

  THexRecord Record() const {
    THexRecord record;
    record.Type = Type;
    record.Offset = Offset;
    record.Base = Base;
    record.Mode = Mode;
    record.Data = THexData(std::string_view(RecordText).substr(9, RecordText.size() - 11));
    return record;
  }
};

// A line of the file that holds no record.
struct TTextLine {
  std::uint64_t Offset;
  std::size_t Size;  // with its line end
  std::size_t Number;
};

// The first pass's view of the lines: the first line's end and byte order
// mark, the lines with region bytes, and for every address of the region the
// place a new record for it would go (see InsertionPoint below).
class TPatchPlanner final : public THexScanner::TVisitor {
 public:
  void Line(const TScannedLine& line) override {
    // Most lines of a large file: a data record above the region without
    // blanks, after the first records; of all that Note does, only this
    // applies to it.
    if (const auto* record = line.Record;
        record && line.Base >= EepromHexEnd && record->Type == rtData && !record->Data.empty() &&
        line.Offset != 0 && line.RecordBegin == 0 && line.RecordEnd == line.Text.size() &&
        firstRecord_ && firstTelling_ && !pending_) {
      extendFrom_.reset();
      ++sequence_;
      return;
    }
    Note(line);
  }

 private:
  // Any other line, out of the way of the one above.
  [[gnu::noinline]] void Note(const TScannedLine& line) {
    if (line.Offset == 0) {
      firstEnding_ = line.Ending;
      byteOrderMark_ = line.Text.starts_with(ByteOrderMark);
    }
    const std::uint64_t end = line.Offset + line.Text.size() + line.Ending.size();
    if (!firstOffset_) firstOffset_ = line.Offset;
    // Blank lines (but the first) belong to the line before them: new
    // records after a line go after its blank lines too.
    if (line.Blank) {
      if (!sawOther_) leadingBlankEnd_ = end;
      if (extendFrom_ == line.Offset) MovePlaces(line.Offset, end);
      return;
    }
    sawOther_ = true;
    extendFrom_.reset();
    const THexRecord* record = line.Record;
    if (!record) {
      // A blank first line is no text: blank lines stay as they are.
      if (!std::all_of(line.Text.begin(), line.Text.end(), IsBlank))
        textLines_.push_back({line.Offset, line.Text.size() + line.Ending.size(), line.Index + 1});
      return;
    }
    // Records are written without the blanks around them, which the second
    // pass leaves out as it copies: here they are only counted.
    const std::size_t bom = line.Offset == 0 && byteOrderMark_ ? ByteOrderMark.size() : 0;
    trimmed_ += line.RecordBegin != bom || line.RecordEnd != line.Text.size();
    if (!firstRecord_) firstRecord_ = line.Offset;
    const bool tellsWhatFollows = record->Type == rtData || record->Type == rtExtendedSegment ||
                                  record->Type == rtExtendedLinear;
    if (tellsWhatFollows && !firstTelling_) firstTelling_ = record->Type;
    if (pending_ && tellsWhatFollows) {
      for (auto& place : places_)
        if (place.Sequence == *pending_) place.Where.DataFollows = record->Type == rtData;
      pending_.reset();
    }
    if (record->Type != rtData || record->Data.empty()) return;
    ++sequence_;
    // A large file is mostly data above the region: no byte of a record lies
    // below the base in force on its line.
    if (line.Base >= EepromHexEnd) return;
    const auto start = record->ByteAddress(0);
    // The record is the place for the region addresses above its start where
    // no record that starts higher (or as high, on an earlier line) was seen.
    for (auto address = std::max<std::uint64_t>(start + 1, EepromHexBase); address < EepromHexEnd;
         ++address) {
      auto& place = places_[address - EepromHexBase];
      if (place.Sequence != 0 && place.Start > start) continue;
      place = {sequence_, start, {end, record->Base, record->Mode, false}};
      pending_ = sequence_;
      extendFrom_ = end;
    }
    if (!TouchesEepromRegion(*record)) return;
    const auto recordText = line.Text.substr(line.RecordBegin, line.RecordEnd - line.RecordBegin);
    regionLines_.push_back({line.Offset + bom, line.Text.size() - bom, std::string(recordText),
                            record->Type, record->Offset, record->Base, record->Mode});
    for (std::size_t i = 0; i < record->Data.size(); ++i)
      if (const auto address = record->ByteAddress(i); InEepromRegion(address))
        oldRegion_.Bytes[address - EepromHexBase] = record->Data[i];
  }

 public:
  // What `next` found in the lines that follow these, the first `lines`
  // lines of the input.
  void Append(const TPatchPlanner& next, std::size_t lines) {
    if (extendFrom_ && extendFrom_ == next.firstOffset_ && next.leadingBlankEnd_)
      MovePlaces(*extendFrom_, *next.leadingBlankEnd_);
    if (next.sawOther_) extendFrom_ = next.extendFrom_;
    sawOther_ = sawOther_ || next.sawOther_;
    if (!firstRecord_) firstRecord_ = next.firstRecord_;
    if (!firstTelling_) firstTelling_ = next.firstTelling_;
    if (pending_ && next.firstTelling_) {
      for (auto& place : places_)
        if (place.Sequence == *pending_) place.Where.DataFollows = *next.firstTelling_ == rtData;
      pending_.reset();
    }
    for (std::size_t i = 0; i < places_.size(); ++i) {
      const auto& later = next.places_[i];
      if (later.Sequence == 0 || (places_[i].Sequence != 0 && places_[i].Start > later.Start))
        continue;
      places_[i] = later;
      places_[i].Sequence += sequence_;
    }
    if (next.pending_) pending_ = *next.pending_ + sequence_;
    sequence_ += next.sequence_;
    regionLines_.insert(regionLines_.end(), next.regionLines_.begin(), next.regionLines_.end());
    for (auto line : next.textLines_) {
      line.Number += lines;
      textLines_.push_back(line);
    }
    trimmed_ += next.trimmed_;
    for (std::size_t i = 0; i < EepromRegionSize; ++i)
      if (next.oldRegion_.Bytes[i]) oldRegion_.Bytes[i] = next.oldRegion_.Bytes[i];
  }

  TFirmwarePatchPlan Plan(const TEepromImage& image, TLetterCase letterCase,
                          TTextLines textLines) const {
    if (textLines == tlRefuse && !textLines_.empty())
      throw THexReadError(textLines_.front().Number, heTextLine, std::string(TextLineReason));
    TFirmwarePatchPlan plan;
    auto& patch = plan.Patch;
    patch.OldRegion = oldRegion_;
    patch.TrimmedLines = trimmed_;
    plan.TrimBlanks = trimmed_ > 0;
    const TEepromRegion target = ImageRegion(image);
    const std::string_view ending = firstEnding_.empty() ? DefaultEnding : firstEnding_;

    // The region records and the new ones in address order, set to whole
    // words.
    std::vector<TSpan> spans;
    for (std::size_t i = 0; i < regionLines_.size(); ++i) {
      const auto record = regionLines_[i].Record();
      const auto first = record.ByteAddress(0);
      // A segment record that wraps within its segment keeps its shape.
      if (record.ByteAddress(record.Data.size() - 1) != first + record.Data.size() - 1) continue;
      spans.push_back({first, first + record.Data.size(), i, ChangesRegion(record, target)});
    }
    for (const auto& run : MissingRuns(oldRegion_))
      spans.push_back(
          {EepromHexBase + run.First, EepromHexBase + run.First + run.Size, std::nullopt, true});
    std::stable_sort(spans.begin(), spans.end(),
                     [](const TSpan& a, const TSpan& b) { return a.Begin < b.Begin; });
    AlignToWords(spans);

    // The new records, grouped by the line they go before.
    std::map<std::uint64_t, std::pair<TInsertion, std::vector<std::string>>> insertions;
    std::vector<const TSpan*> lineSpans(regionLines_.size(), nullptr);
    for (const auto& span : spans) {
      if (span.Line) {
        lineSpans[*span.Line] = &span;
        continue;
      }
      if (span.Size() == 0) continue;
      std::vector<std::uint8_t> data;
      for (auto address = span.Begin; address < span.End; ++address)
        data.push_back(*target.Bytes[address - EepromHexBase]);
      const auto where = InsertionPoint(span.Begin);
      auto& group = insertions[where.Offset];
      group.first = where;
      group.second.push_back(
          RecordLine(rtData, static_cast<std::uint16_t>(span.Begin), data, letterCase));
      ++patch.AddedRecords;
    }
    for (const auto& [offset, group] : insertions) {
      const auto& [where, records] = group;
      // Region addresses are below 64 KiB: under a base of 0 they need no more.
      const bool otherBase = where.Base != 0;
      std::string text;
      auto add = [&](const std::string& record) { (text += record) += ending; };
      if (otherBase) add(BaseRecord(where.Mode, 0, letterCase));
      for (const auto& record : records) add(record);
      if (otherBase && where.DataFollows) add(BaseRecord(where.Mode, where.Base, letterCase));
      // A byte order mark belongs to the start of the file, also when new
      // records go before the first line.
      plan.Edits.push_back(
          {offset == 0 && byteOrderMark_ ? ByteOrderMark.size() : offset, 0, std::move(text)});
    }
    for (std::size_t i = 0; i < regionLines_.size(); ++i) {
      const auto& line = regionLines_[i];
      std::optional<std::string> rewritten;
      const auto record = line.Record();
      if (const auto* span = lineSpans[i]) {
        if (span->Rewrite) rewritten = RemadeRecord(record, *span, target, letterCase);
      } else if (ChangesRegion(record, target)) {
        rewritten = WrappedRecord(record, target, letterCase);
      }
      if (rewritten) {
        plan.Edits.push_back({line.EditOffset, line.EditSize, std::move(*rewritten)});
        ++patch.RewrittenLines;
      }
    }
    // Lines without a record are left out; the blank lines after them stay.
    for (const auto& line : textLines_) {
      plan.Edits.push_back({line.Offset, line.Size, {}});
      patch.TextLines.push_back(line.Number);
    }
    // New records before a line go before its rewritten record too.
    std::stable_sort(plan.Edits.begin(), plan.Edits.end(),
                     [](const auto& a, const auto& b) { return a.Offset < b.Offset; });
    return plan;
  }

 private:
  // The line before which a run goes: the one after the data record that
  // starts at the highest address below it (the later line on a tie), so that
  // a file in address order stays in order; the first record of the file
  // when none starts below it, where the base is 0.
  // Places before the line at `from` go before the one at `to` instead.
  void MovePlaces(std::uint64_t from, std::uint64_t to) {
    for (auto& place : places_)
      if (place.Sequence != 0 && place.Where.Offset == from) place.Where.Offset = to;
    extendFrom_ = to;
  }

  TInsertion InsertionPoint(std::uint64_t address) const {
    const auto& place = places_[address - EepromHexBase];
    if (place.Sequence != 0) return place.Where;
    return {*firstRecord_, 0, amLinear, false};
  }

  struct TPlace {
    std::uint64_t Sequence = 0;  // of the data record it follows; 0: none yet
    std::uint64_t Start = 0;     // that record's first address
    TInsertion Where;
  };

  std::string firstEnding_;
  bool byteOrderMark_ = false;
  std::optional<std::uint64_t> firstRecord_;
  std::optional<std::uint64_t> firstOffset_;      // of the first line seen
  std::optional<std::uint64_t> leadingBlankEnd_;  // of the blank lines it starts with
  bool sawOther_ = false;                         // a line that is not blank
  // The line start where places now stand, while only blank lines came
  // after the record they follow.
  std::optional<std::uint64_t> extendFrom_;
  // The type of the first record that tells whether data follows a place.
  std::optional<THexRecordType> firstTelling_;
  std::uint64_t sequence_ = 0;  // of the last data record
  // The last data record, while places follow it and the next record (data or
  // extended address) has not told whether data follows.
  std::optional<std::uint64_t> pending_;
  std::array<TPlace, EepromRegionSize> places_{};
  std::vector<TRegionLine> regionLines_;
  std::vector<TTextLine> textLines_;
  std::size_t trimmed_ = 0;  // records with blanks around them
  TEepromRegion oldRegion_;
};

#ifndef _WIN32

// A large file is read in eight parts at once, each from a line start with
// the extended address that the last 02 or 04 record before it sets. A part
// whose start state turns out wrong, or that was refused, is read again
// after the one before it, so the outcome is that of one pass in order.
constexpr std::size_t Parts = 8;
constexpr std::size_t PartPieceSize = std::size_t{128} << 10;

// The first line start at or after `offset`.
std::uint64_t LineStartFrom(TPatchInput& input, std::uint64_t offset) {
  const auto total = input.Size();
  while (offset < total) {
    const auto piece = input.Piece(offset, 64 << 10);
    if (piece.empty()) throw TInputError("changed while it was being read");
    const auto end = piece.find_first_of("\r\n");
    if (end == std::string_view::npos) {
      offset += piece.size();
      continue;
    }
    if (piece[end] == '\n') return offset + end + 1;
    // A CR, and an LF after it belongs to the same line end.
    const auto next = input.Piece(offset + end + 1, 1);
    return offset + end + 1 + (next == "\n" ? 1 : 0);
  }
  return total;
}

// The base that the last extended address record before `offset` sets, as
// far as a look back at the lines shows; 0 when there is none.
std::pair<std::uint32_t, TAddressMode> BaseBefore(TPatchInput& input, std::uint64_t offset) {
  constexpr std::size_t Step = 64 << 10;
  constexpr std::size_t RecordSize = 15;  // ":02000004" and four digits and a checksum
  while (offset > 0) {
    const auto begin = offset > Step ? offset - Step : 0;
    const auto piece =
        input.Piece(begin, static_cast<std::size_t>(
                               std::min<std::uint64_t>(offset + RecordSize, input.Size()) - begin));
    for (auto at = piece.rfind(":0200000"); at != std::string_view::npos;
         at = at == 0 ? at - 1 : piece.rfind(":0200000", at - 1)) {
      if (begin + at >= offset || at + 13 > piece.size()) continue;
      const bool lineStart =
          begin + at == 0 || (at > 0 && (piece[at - 1] == '\n' || piece[at - 1] == '\r'));
      const char type = piece[at + 8];
      const auto digits = HexDigitRun(piece.substr(at + 9, 4));
      if (!lineStart || (type != '2' && type != '4') || digits.Length != 4) continue;
      const auto value = static_cast<std::uint32_t>(HexByteAt(piece.substr(at + 9, 4), 0) << 8 |
                                                    HexByteAt(piece.substr(at + 9, 4), 1));
      return type == '4' ? std::pair{value << 16, amLinear} : std::pair{value << 4, amSegment};
    }
    offset = begin;
  }
  return {0, amLinear};
}

struct TPart {
  std::uint64_t Begin = 0;
  std::uint64_t End = 0;
  std::optional<THexScanner> Scanner;
  TPatchPlanner Planner;
  bool Done = false;  // read through without being refused
};

void ReadPart(const TPatchInput& source, std::uint64_t from, std::uint64_t to,
              std::size_t pieceSize, TPart& part) {
  try {
    const auto input = source.Another();
    if (!input) return;
    part.Begin = LineStartFrom(*input, from);
    part.End = to >= input->Size() ? to : LineStartFrom(*input, to);
    const auto [base, mode] = BaseBefore(*input, part.Begin);
    part.Scanner.emplace(part.Begin, base, mode);
    ScanInput(*input, part.Begin, part.End, pieceSize, *part.Scanner, part.Planner);
    part.Done = true;
  } catch (...) {
    // Read again in order, where the reason shows as it would have.
  }
}

// Runs `work` on a thread with a small stack of its own: the parts take
// little memory, and a process under a memory ceiling can afford them.
class TWorker {
 public:
  explicit TWorker(std::function<void()> work) : work_(std::move(work)) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, std::size_t{256} << 10);
    started_ = pthread_create(&thread_, &attributes, &TWorker::Run, this) == 0;
    pthread_attr_destroy(&attributes);
    if (!started_) work_();
  }
  ~TWorker() {
    if (started_) pthread_join(thread_, nullptr);
  }
  TWorker(const TWorker&) = delete;
  TWorker& operator=(const TWorker&) = delete;

 private:
  static void* Run(void* self) {
    static_cast<TWorker*>(self)->work_();
    return nullptr;
  }
  std::function<void()> work_;
  pthread_t thread_{};
  bool started_ = false;
};

#endif

// Copies the input from `at` to `end`, with the blanks before and after the
// record of each line left out (a line of blanks only is kept whole, and a
// byte order mark stays). Every stretch the second pass copies starts at a
// line start, at the line end after a rewritten record or after a byte order
// mark, and ends at a line start or before a record, so the lines it cuts
// are cut where the edits begin and end. A piece holds whole lines, the
// pieces' lines go out trimmed in `out`; returns `end`.
std::uint64_t CopyTrimmed(TPatchInput& input, std::uint64_t at, std::uint64_t end,
                          std::size_t pieceSize, std::string& out, const TPieceWriter& write) {
  std::size_t size = pieceSize;
  while (at < end) {
    const auto piece =
        input.Piece(at, static_cast<std::size_t>(std::min<std::uint64_t>(end - at, size)));
    if (piece.empty()) throw TInputError("changed while it was being read");
    const bool last = at + piece.size() >= end;
    out.clear();
    std::size_t begin = 0;
    while (begin < piece.size()) {
      auto lineEnd = piece.find_first_of("\r\n", begin);
      // A CR and its LF may go as two line ends: the blank "line" between
      // them is kept whole.
      if (lineEnd == std::string_view::npos) {
        if (!last) break;
        lineEnd = piece.size();
      }
      auto text = piece.substr(begin, lineEnd - begin);
      if (at + begin == 0 && text.starts_with(ByteOrderMark)) {
        out += ByteOrderMark;
        text.remove_prefix(ByteOrderMark.size());
      }
      const auto first = std::find_if_not(text.begin(), text.end(), IsBlank);
      if (first == text.end()) {
        out += text;
      } else {
        out.append(first, std::find_if_not(text.rbegin(), text.rend(), IsBlank).base());
      }
      begin = lineEnd + (lineEnd < piece.size() ? 1 : 0);
      if (lineEnd < piece.size()) out += piece[lineEnd];
    }
    if (!out.empty()) write(out);
    at += begin;
    // A line longer than a piece is read in a larger one; the first pass
    // took none longer than MaxHexLineLength.
    if (begin > 0) {
      size = pieceSize;
    } else {
      if (size > MaxHexLineLength) throw TInputError("changed while it was being read");
      size *= 2;
    }
  }
  return at;
}

}  // namespace

TFirmwarePatchPlan PlanFirmwarePatch(TPatchInput& input, const TEepromImage& image,
                                     TTextLines textLines, std::size_t pieceSize,
                                     std::uint64_t partsFrom) {
  TPatchPlanner planner;
  THexScanner scanner;
  const auto total = input.Size();
  std::uint64_t read = 0;  // how far the scanner in order has come
#ifdef _WIN32
  (void)partsFrom;  // one pass in order: no threads for the parts here
#else
  if (total >= partsFrom) {
    const auto partPieceSize = std::min(pieceSize, PartPieceSize);
    std::array<TPart, Parts> parts;
    {
      std::vector<std::unique_ptr<TWorker>> workers;
      for (std::size_t i = 1; i < Parts; ++i)
        workers.push_back(std::make_unique<TWorker>([&, i] {
          ReadPart(input, total * i / Parts, total * (i + 1) / Parts, partPieceSize, parts[i]);
        }));
      // With a window of its own, as the other parts have.
      const auto own = input.Another();
      auto& first = own ? *own : input;
      const auto end = LineStartFrom(first, total / Parts);
      ScanInput(first, 0, end, partPieceSize, scanner, planner);
      read = end;
    }
    for (std::size_t i = 1; i < Parts; ++i) {
      auto& part = parts[i];
      if (!part.Done || part.Begin != read) break;
      if (scanner.Continues(*part.Scanner)) {
        planner.Append(part.Planner, scanner.LineCount());
        scanner.Append(*part.Scanner);
      } else {
        ScanInput(input, part.Begin, part.End, partPieceSize, scanner, planner);
      }
      read = part.End;
    }
  }
#endif
  ScanInput(input, read, total, pieceSize, scanner, planner);
  scanner.Finish();
  CheckAddressesOnce(input, scanner);
  return planner.Plan(image, scanner.LetterCase(), textLines);
}

void WriteFirmwarePatch(const TFirmwarePatchPlan& plan, TPatchInput& input,
                        const TPieceWriter& write, std::size_t pieceSize) {
  // The edits and the short runs between them go out together, so that a
  // few edits do not take a write each; long runs go out as they are.
  std::string pending;
  auto put = [&](std::string_view bytes) {
    if (bytes.size() < pieceSize / 2) {
      pending += bytes;
      if (pending.size() < pieceSize / 2) return;
      bytes = {};
    }
    if (!pending.empty()) write(pending);
    pending.clear();
    if (!bytes.empty()) write(bytes);
  };
  std::uint64_t at = 0;
  // The piece read last: the bytes after an edit mostly lie in it.
  std::uint64_t pieceAt = 0;
  std::string_view piece;
  std::string trimmed;
  auto copyTo = [&](std::uint64_t end) {
    if (plan.TrimBlanks) {
      at = CopyTrimmed(input, at, end, pieceSize, trimmed, put);
      return;
    }
    while (at < end) {
      if (at < pieceAt || at >= pieceAt + piece.size()) {
        pieceAt = at;
        piece = input.Piece(at, pieceSize);
        if (piece.empty()) throw TInputError("changed while it was being read");
      }
      const auto from = static_cast<std::size_t>(at - pieceAt);
      const auto bytes = piece.substr(
          from, static_cast<std::size_t>(std::min<std::uint64_t>(end - at, piece.size() - from)));
      put(bytes);
      at += bytes.size();
    }
  };
  for (const auto& edit : plan.Edits) {
    copyTo(edit.Offset);
    put(edit.Text);
    at += edit.Erase;
  }
  copyTo(input.Size());
  if (!pending.empty()) write(pending);
  input.CheckUnchanged();
}

TFirmwarePatch PatchFirmware(std::string_view text, const TEepromImage& image,
                             TTextLines textLines) {
  TMemoryInput input(text);
  const auto plan = PlanFirmwarePatch(input, image, textLines);
  std::string patched;
  WriteFirmwarePatch(plan, input, [&patched](std::string_view piece) { patched += piece; });
  auto patch = plan.Patch;
  patch.Text = std::move(patched);
  return patch;
}

TFirmwarePatch PatchFirmware(const THexFile& file, const TEepromImage& image,
                             TTextLines textLines) {
  return PatchFirmware(file.Text(), image, textLines);
}

TFirmwarePatch PlanFirmwarePatch(const THexFile& file, const TEepromImage& image) {
  TMemoryInput input(file.Text());
  return PlanFirmwarePatch(input, image, tlDrop).Patch;
}

}  // namespace weektimer
