#include "firmware/hex_reader.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <optional>
#include <utility>

#include "firmware/file_refusal.h"
#include "firmware/loader_rules.h"
#include "settings/hex_text.h"

namespace weektimer {

namespace {

struct TRecordSpan {
  std::size_t Begin;  // of the ":"
  std::size_t End;    // one past the last character that is not a blank
};

// Where the record of a line lies in its text: from the ":" after blanks
// (and, on the first line, a byte order mark) to the last character that is
// not a blank. Nothing for a line that does not start with ":".
std::optional<TRecordSpan> FindRecord(std::string_view text, bool firstLine) {
  // A byte order mark stays part of the first line, so the line is copied whole.
  std::size_t begin = firstLine && text.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0;
  while (begin < text.size() && IsBlank(text[begin])) ++begin;
  if (begin == text.size() || text[begin] != ':') return std::nullopt;
  std::size_t end = text.size();
  while (end > begin && IsBlank(text[end - 1])) --end;
  return TRecordSpan{begin, end};
}

// The record of one line, checked on its own; `digits` follow the colon,
// the first of them at `firstColumn` (1-based) of the line. Every rule about
// a single record is here.
THexRecord ParseRecord(std::string_view digits, std::size_t lineNumber, std::size_t firstColumn) {
  // The values go with the kind, for the messages that word it.
  auto fail = [lineNumber](THexErrorKind kind, std::uint64_t value, std::uint64_t otherValue = 0,
                           std::size_t column = 0) {
    THexReadError error(lineNumber, kind);
    error.Value = value;
    error.OtherValue = otherValue;
    error.Column = column;
    throw error;
  };
  // One pass reads the bytes and sums them; the reason for a bad digit is
  // looked for only where there is one. A line holds at most
  // MaxHexLineLength digits.
  std::array<std::uint8_t, MaxHexLineLength / 2> bytes;
  const std::size_t size = std::min(digits.size() / 2, bytes.size());
  unsigned sum = 0;
  bool allDigits = digits.size() % 2 == 0 || HexDigitValue(digits.back()) >= 0;
  for (std::size_t i = 0; i < size && allDigits; ++i) {
    const int high = HexDigitValue(digits[2 * i]), low = HexDigitValue(digits[2 * i + 1]);
    allDigits = (high | low) >= 0;
    if (allDigits) sum += bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  if (!allDigits)
    for (std::size_t i = 0; i < digits.size(); ++i)
      if (HexDigitValue(digits[i]) < 0)
        fail(heBadCharacter, static_cast<unsigned char>(digits[i]), 0, firstColumn + i);
  if (digits.size() % 2 != 0) fail(heOddDigits, digits.size());
  if (size < RecordOverhead) fail(heTooShort, size);

  const std::size_t dataSize = size - RecordOverhead;
  if (bytes[0] != dataSize) fail(heCountMismatch, bytes[0], dataSize);
  const std::uint8_t checksum = bytes[size - 1];
  const auto expected = ChecksumOfSum(sum - checksum);
  if (checksum != expected) fail(heBadChecksum, checksum, expected);
  if (bytes[3] > rtStartLinear) fail(heUnknownType, bytes[3]);

  THexRecord record;
  record.Offset = static_cast<std::uint16_t>(bytes[1] << 8 | bytes[2]);
  record.Type = static_cast<THexRecordType>(bytes[3]);
  record.Data.assign(bytes.begin() + 4, bytes.begin() + 4 + static_cast<std::ptrdiff_t>(dataSize));
  if ((record.Type == rtExtendedSegment || record.Type == rtExtendedLinear) &&
      (record.Data.size() != 2 || record.Offset != 0))
    fail(heBadAddressRecord, record.Type);
  return record;
}

std::optional<TLetterCase> LetterCaseOf(std::string_view digits) {
  for (char c : digits) {
    if (c >= 'A' && c <= 'F') return lcUpper;
    if (c >= 'a' && c <= 'f') return lcLower;
  }
  return std::nullopt;
}

// A run of consecutive addresses of one data record. A record under a segment
// base that wraps at 64 KiB gives two runs.
struct TRun {
  std::uint64_t Address;
  std::uint32_t LineIndex;
  std::uint8_t First;  // index of its first byte in the record's data
  std::uint16_t Size;
};

// Whether the data records follow one another upwards without overlapping,
// as the toolchains write them: then no address is given twice.
bool InAddressOrder(const std::deque<THexLine>& lines) {
  std::uint64_t end = 0;
  return std::all_of(lines.begin(), lines.end(), [&end](const THexLine& line) {
    const auto& record = line.Record;
    if (!record || record->Type != rtData || record->Data.empty()) return true;
    const auto first = record->ByteAddress(0), last = record->ByteAddress(record->Data.size() - 1);
    if (first < end || last < first) return false;  // an overlap, or a segment that wraps
    end = last + 1;
    return true;
  });
}

// The runs of the data records, by address and then by line.
std::vector<TRun> DataRuns(const std::deque<THexLine>& lines) {
  std::vector<TRun> runs;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const auto& record = lines[index].Record;
    if (!record || record->Type != rtData || record->Data.empty()) continue;
    const auto line = static_cast<std::uint32_t>(index);
    const std::size_t size = record->Data.size();
    std::size_t first = 0;
    // A record holds at most 255 bytes, so it wraps at most once.
    if (record->Mode == amSegment && record->Offset + size > 0x10000) {
      first = 0x10000u - record->Offset;
      runs.push_back({record->ByteAddress(0), line, 0, static_cast<std::uint16_t>(first)});
    }
    runs.push_back({record->ByteAddress(first), line, static_cast<std::uint8_t>(first),
                    static_cast<std::uint16_t>(size - first)});
  }
  // Two runs of one line never start at one address: this is the line order
  // among runs that start together.
  std::sort(runs.begin(), runs.end(), [](const TRun& a, const TRun& b) {
    return a.Address != b.Address ? a.Address < b.Address : a.LineIndex < b.LineIndex;
  });
  return runs;
}

// Throws on the later of the two lines of the first address, in address
// order, that the data records give two different values. The same value
// given twice is harmless (tools write overlapping records), but two values
// leave it to the programmer which one ends up in the chip.
void CheckAddressConflicts(const THexFile& file) {
  const auto& lines = file.Lines();
  if (InAddressOrder(lines)) return;
  // In address order, each byte of a run against the first run that gave its
  // address, among the earlier runs that reach into it: a file in address
  // order has none, and a run is at most 255 bytes, so there are few.
  auto byteOf = [&lines](const TRun& run, std::uint64_t address) {
    return lines[run.LineIndex]
        .Record->Data[run.First + static_cast<std::size_t>(address - run.Address)];
  };
  std::vector<TRun> reaching;
  for (const auto& run : DataRuns(lines)) {
    std::erase_if(reaching, [&run](const TRun& earlier) {
      return earlier.Address + earlier.Size <= run.Address;
    });
    for (std::uint64_t address = run.Address; address < run.Address + run.Size; ++address) {
      const auto first = std::find_if(
          reaching.begin(), reaching.end(),
          [address](const TRun& earlier) { return address < earlier.Address + earlier.Size; });
      if (first == reaching.end()) break;  // past every earlier run
      const std::uint8_t value = byteOf(run, address), seen = byteOf(*first, address);
      if (seen == value) continue;
      const bool later = run.LineIndex > first->LineIndex;
      const auto here = lines[later ? run.LineIndex : first->LineIndex].Number;
      const auto there = lines[later ? first->LineIndex : run.LineIndex].Number;
      const std::uint8_t hereValue = later ? value : seen, thereValue = later ? seen : value;
      THexReadError error(here, heConflict, address);
      error.OtherLine = there;
      error.Value = hereValue;
      error.OtherValue = thereValue;
      throw error;
    }
    reaching.push_back(run);
  }
}

// Where the line from `begin` ends: at its first CR or LF, or at the end of
// the text. Looked for no further than the longest line taken, so that a
// text with CR line ends is not searched to its end for an LF on every line.
std::size_t LineEnd(std::string_view text, std::size_t begin) {
  const auto window = text.substr(begin, MaxHexLineLength + 1);
  const auto lf = std::min(window.find('\n'), window.size());
  return begin + std::min(window.substr(0, lf).find('\r'), lf);
}

[[noreturn]] void ThrowTooLong(std::size_t number) { throw THexReadError(number, heTooLong); }

// The base in force, set by the last extended address record.
struct TBase {
  std::uint32_t Base = 0;
  TAddressMode Mode = amLinear;
};

// The line `split` with its record read under `base`, which an extended
// address record changes for the lines after it. Blank lines after an end
// record are not the end record's: they belong to what follows.
THexLine ReadLine(const TSplitLine& split, TBase& base) {
  if (split.Text.size() > MaxHexLineLength) ThrowTooLong(split.Number);
  THexLine line{split.Text,
                static_cast<std::uint32_t>(split.EndingSize + split.BlanksSize),
                static_cast<std::uint32_t>(split.Number),
                {}};
  // A DOS end-of-file mark right after the end record belongs to what follows.
  if (const auto before = BeforeEndOfFileMark(split.Text);
      before.size() < split.Text.size() && EndRecordLine(before)) {
    line.Text = before;
    line.EndingSize = 0;
  }
  const auto span = FindRecord(line.Text, split.Number == 1);
  if (!span) return line;
  auto record = ParseRecord(line.Text.substr(span->Begin + 1, span->End - span->Begin - 1),
                            split.Number, span->Begin + 2);
  record.Base = base.Base;
  record.Mode = base.Mode;
  const auto value = static_cast<std::uint32_t>(
      record.Data.size() == 2 ? record.Data[0] << 8 | record.Data[1] : 0);
  if (record.Type == rtExtendedSegment)
    base = {value << 4, amSegment};
  else if (record.Type == rtExtendedLinear)
    base = {value << 16, amLinear};
  else if (record.Type == rtEndOfFile && line.EndingSize != 0)
    line.EndingSize = static_cast<std::uint32_t>(split.EndingSize);
  line.Record = std::move(record);
  return line;
}

// Checks the lines after the end record of line `end` and gives the number
// of the first that holds more than blanks and end-of-file marks (0 for
// none). `markRest` is what follows a DOS end-of-file mark on the end
// record's line, which is read as the next line.
std::size_t ReadTrailer(THexLineSplitter& after, std::optional<std::string_view> markRest,
                        std::size_t end) {
  std::size_t textLine = 0;
  auto check = [&](std::string_view text, std::size_t number) {
    if (text.size() > MaxHexLineLength) ThrowTooLong(number);
    // Loaders stop at the end record: what follows is kept, not read, but
    // data there means a file the user did not mean to write.
    if (RecordAfterEnd(text)) {
      THexReadError error(number, heAfterEnd);
      error.OtherLine = end;
      throw error;
    }
    if (textLine == 0 && TrailerText(text)) textLine = number;
  };
  if (markRest) check(*markRest, end + 1);
  while (const auto line = after.Next()) check(line->Text, line->Number + (markRest ? 1 : 0));
  return textLine;
}

}  // namespace

std::optional<TSplitLine> THexLineSplitter::Take() {
  if (begin_ >= text_.size()) return std::nullopt;
  const std::size_t end = LineEnd(text_, begin_);
  TSplitLine line{text_.substr(begin_, end - begin_), 0, 0, 0, ++number_};
  if (line.Text.size() > MaxHexLineLength) {
    begin_ = text_.size();  // no line is read past it
    return line;
  }
  line.EndingSize = text_.substr(end, 2) == "\r\n" ? 2 : (end < text_.size() ? 1 : 0);
  begin_ = end + line.EndingSize;
  return line;
}

std::optional<TSplitLine> THexLineSplitter::Next() {
  auto line = std::exchange(next_, std::nullopt);
  if (!line) line = Take();
  if (!line || line->Text.size() > MaxHexLineLength) return line;
  while ((next_ = Take()) && next_->Text.size() <= MaxHexLineLength && IsBlankLine(next_->Text)) {
    line->BlanksSize += next_->Text.size() + next_->EndingSize;
    ++line->BlankLines;
  }
  return line;
}

THexFile ReadHexFile(std::string_view text) {
  if (const auto refusal = NotIntelHex(text, MaxHexLineLength)) throw TFileRefusalError({*refusal});
  THexFile file;
  file.text_ = text;
  THexLineSplitter split(text);
  TBase base;
  std::optional<TLetterCase> letterCase;
  std::size_t lastLine = 1;
  while (const auto next = split.Next()) {
    auto& line = file.lines_.emplace_back(ReadLine(*next, base));
    lastLine = next->Number + next->BlankLines;
    const bool end = line.Record && line.Record->Type == rtEndOfFile;
    // Only the first line can be blank itself: the others join the line
    // before them.
    if (file.firstBlankLine_ == 0 && line.Number == 1 && IsBlankLine(line.Text))
      file.firstBlankLine_ = 1;
    else if (file.firstBlankLine_ == 0 && next->BlankLines > 0 && !end)
      file.firstBlankLine_ = line.Number + 1;
    if (line.Record && !letterCase) letterCase = LetterCaseOf(line.RecordText().substr(1));
    if (!end) continue;
    file.trailer_ = text.substr(static_cast<std::size_t>(line.Text.data() - text.data()) +
                                line.WithEnding().size());
    // What follows a DOS end-of-file mark after the end record.
    std::optional<std::string_view> markRest;
    if (line.Text.size() < next->Text.size()) markRest = next->Text.substr(line.Text.size());
    file.trailerTextLine_ = ReadTrailer(split, markRest, line.Number);
    file.letterCase_ = letterCase.value_or(lcUpper);
    CheckAddressConflicts(file);
    return file;
  }
  throw THexReadError(lastLine, heNoEnd);
}

}  // namespace weektimer
