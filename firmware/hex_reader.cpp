#include "firmware/hex_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "firmware/address_conflicts.h"
#include "firmware/hex_digits.h"
#include "settings/hex_text.h"

namespace weektimer {

namespace {

std::string ByteText(unsigned value) { return "0x" + ToHexText(value, 2); }

std::string CharacterText(char c) {
  const auto code = static_cast<unsigned char>(c);
  if (code >= 0x20 && code < 0x7F) return std::string("'") + c + "'";
  return "byte " + ByteText(code);
}

struct TRecordSpan {
  std::size_t Begin;  // of the ":"
  std::size_t End;    // one past the last character that is not a blank
};

// Where the record of a line lies in its text: from the ":" after blanks
// (and, on the first line, a byte order mark) to the last character that is
// not a blank. Nothing for a line that does not start with ":". The reader
// and the lines made later both find their records here.
std::optional<TRecordSpan> FindRecord(std::string_view text, bool firstLine) {
  // A byte order mark stays part of the first line, so the line is copied whole.
  std::size_t begin = firstLine && text.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0;
  while (begin < text.size() && IsBlank(text[begin])) ++begin;
  if (begin == text.size() || text[begin] != ':') return std::nullopt;
  std::size_t end = text.size();
  while (end > begin && IsBlank(text[end - 1])) --end;
  return TRecordSpan{begin, end};
}

// The record that checked `digits` (those after the colon) spell.
THexRecord RecordOf(std::string_view digits) {
  THexRecord record;
  const std::size_t dataSize = HexByteAt(digits, 0);
  record.Offset = static_cast<std::uint16_t>(HexByteAt(digits, 1) << 8 | HexByteAt(digits, 2));
  record.Type = static_cast<THexRecordType>(HexByteAt(digits, 3));
  record.Data = THexData(digits.substr(8, 2 * dataSize));
  record.Checksum = HexByteAt(digits, 4 + dataSize);
  return record;
}

// The record of one line, checked on its own; `digits` follow the colon,
// the first of them at `firstColumn` (1-based) of the line.
THexRecord ParseRecord(std::string_view digits, std::size_t lineNumber, std::size_t firstColumn) {
  auto fail = [lineNumber](THexErrorKind kind, const std::string& reason) {
    throw THexReadError(lineNumber, kind, reason);
  };
  // One pass checks the digits and sums the bytes: a large file has millions.
  unsigned sum = 0;
  int allDigits = 0;  // negative once a character is not a hex digit
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
    const int high = HexDigitValue(digits[i]), low = HexDigitValue(digits[i + 1]);
    allDigits |= high | low;
    sum += static_cast<unsigned>(high * 16 + low);
  }
  if (allDigits < 0 || digits.size() % 2 != 0)
    for (std::size_t i = 0; i < digits.size(); ++i)
      if (HexDigitValue(digits[i]) < 0)
        fail(heBadCharacter, CharacterText(digits[i]) + " at column " +
                                 std::to_string(firstColumn + i) + " is not a hex digit");
  if (digits.size() % 2 != 0)
    fail(heOddDigits, "odd number of hex digits (" + std::to_string(digits.size()) + ")");
  const std::size_t size = digits.size() / 2;
  if (size < RecordOverhead)
    fail(heTooShort,
         "record too short: " + std::to_string(size) + " bytes, a record needs at least 5");

  const std::size_t dataSize = size - RecordOverhead;
  if (HexByteAt(digits, 0) != dataSize)
    fail(heCountMismatch, "byte count " + ByteText(HexByteAt(digits, 0)) + " does not match the " +
                              std::to_string(dataSize) + " data bytes on the line");
  const std::uint8_t checksum = HexByteAt(digits, size - 1);
  const auto expected = ChecksumOfSum(sum - checksum);
  if (checksum != expected)
    fail(heBadChecksum, "bad checksum " + ByteText(checksum) + ", expected " + ByteText(expected));
  if (HexByteAt(digits, 3) > rtStartLinear)
    fail(heUnknownType, "unknown record type " + ByteText(HexByteAt(digits, 3)));

  const THexRecord record = RecordOf(digits);
  if ((record.Type == rtExtendedSegment || record.Type == rtExtendedLinear) &&
      (record.Data.size() != 2 || record.Offset != 0))
    fail(heBadAddressRecord,
         std::string(record.Type == rtExtendedSegment ? "bad extended segment address record"
                                                      : "bad extended linear address record") +
             ": it needs a byte count of 2 and an offset of 0000");
  return record;
}

std::optional<TLetterCase> LetterCaseOf(std::string_view digits) {
  for (char c : digits) {
    if (c >= 'A' && c <= 'F') return lcUpper;
    if (c >= 'a' && c <= 'f') return lcLower;
  }
  return std::nullopt;
}

}  // namespace

// A line that is one record and its line end, made as its digits were
// read, and its record, to be shown as they are.
struct THexQuickLine {
  TScannedLine Line;
  THexRecord Record;
};

namespace {

// The end, extended segment and extended linear address records, which
// change what the lines after them are read with.
bool ChangesState(THexRecordType type) { return (0b10110u >> type & 1) != 0; }

// Whether the line of `text` at `begin`, whose digits `digits` read, is one
// record and its line end, with a record that ParseRecord takes, checked on
// the bytes summed as the digits were found; then `quick` gets the line and
// the record but for what all lines of a batch share (the base and its
// mode, the line's index, Record). `offset` is that of the text in the
// input; the text goes on past the character after the digits. Any other
// line goes the long way, which finds the reason a record is refused.
[[gnu::always_inline]] inline bool QuickFields(std::string_view text, std::size_t begin,
                                               std::uint64_t offset, const THexDigitRun& digits,
                                               THexQuickLine& quick) {
  const std::size_t length = 1 + digits.Length;
  const char* const at = text.data() + begin;
  const char c = at[length];
  const std::size_t ending = c == '\r' && at[length + 1] == '\n' ? 2 : (c == '\n') | (c == '\r');
  const std::size_t count = digits.Head & 0xFF;
  const auto type = static_cast<THexRecordType>(digits.Head >> 24);
  const auto recordOffset =
      static_cast<std::uint16_t>((digits.Head & 0xFF00) | (digits.Head >> 16 & 0xFF));
  // A count that matches holds an even number of digits, at least a record's.
  const std::size_t misfit = ((2 * count + 2 * RecordOverhead) ^ digits.Length) | digits.Sum |
                             static_cast<std::size_t>(type > rtStartLinear) |
                             static_cast<std::size_t>(ending == 0);
  if (misfit != 0) return false;
  if ((type == rtExtendedSegment || type == rtExtendedLinear) && (count != 2 || recordOffset != 0))
    return false;
  auto& record = quick.Record;
  record.Type = type;
  record.Offset = recordOffset;
  record.Data = THexData(std::string_view(at + 9, 2 * count));
  record.Checksum = HexByteAt(std::string_view(at + 9 + 2 * count, 2), 0);
  auto& line = quick.Line;
  line.Offset = offset + begin;
  line.Text = std::string_view(at, length);
  line.Ending = std::string_view(at + length, ending);
  line.RecordEnd = length;
  return true;
}

// The lines from `begin` of `text` on, up to QuickBatch of them, that are
// records QuickFields takes, into `found`; how many. A loop that calls
// nothing, so that it keeps its constants in registers. A record that
// changes the state of the reading ends the batch, so that the lines before
// it share one. TDigits reads the digits a window of a fixed size at a time,
// which most lines fit.
constexpr std::size_t QuickBatch = 32;

template <class TDigits>
[[gnu::always_inline]] inline std::size_t FindQuickLinesWith(std::string_view text,
                                                             std::size_t begin,
                                                             std::uint64_t offset,
                                                             THexQuickLine* found) {
  const typename TDigits::TConstants constants;
  std::size_t count = 0;
  // Only as far from the end of the text as the window reaches.
  while (count < QuickBatch && text.size() - begin > TDigits::Window + 1 && text[begin] == ':') {
    const char* const digits = text.data() + begin + 1;
    auto run = TDigits::ReadWindow(digits, constants);
    // A longer record reads on a window at a time, as long as the text has
    // one more; a line longer than any record goes the long way, which
    // refuses it.
    bool whole = true;
    for (std::size_t at = TDigits::Window; run.Length == at; at += TDigits::Window) {
      whole = at < MaxRecordLength && text.size() - begin - at > TDigits::Window + 1;
      if (!whole) break;
      const auto more = TDigits::ReadWindow(digits + at, constants);
      run.Length += more.Length;
      run.Sum = static_cast<std::uint8_t>(run.Sum + more.Sum);
    }
    auto& quick = found[count];
    if (!whole || !QuickFields(text, begin, offset, run, quick)) break;
    begin += quick.Line.Text.size() + quick.Line.Ending.size();
    ++count;
    if (ChangesState(quick.Record.Type)) break;
  }
  return count;
}

#if defined(__SSE2__)
struct TSse2Digits {
  static constexpr std::size_t Window = 48;
  using TConstants = hex_digits::TConstants;
  static THexDigitRun ReadWindow(const char* at, const TConstants& constants) {
    return HexDigitWindowSse2(at, constants);
  }
};
std::size_t FindQuickLines(std::string_view text, std::size_t begin, std::uint64_t offset,
                           THexQuickLine* found) {
  return FindQuickLinesWith<TSse2Digits>(text, begin, offset, found);
}
#else
struct TPortableDigits {
  static constexpr std::size_t Window = 48;
  struct TConstants {};
  static THexDigitRun ReadWindow(const char* at, TConstants) {
    return HexDigitRunPortable(std::string_view(at, Window));
  }
};
std::size_t FindQuickLines(std::string_view text, std::size_t begin, std::uint64_t offset,
                           THexQuickLine* found) {
  return FindQuickLinesWith<TPortableDigits>(text, begin, offset, found);
}
#endif

#if defined(WEEKTIMER_HEX_DIGITS_AVX2)
struct TAvx2Digits {
  static constexpr std::size_t Window = 64;
  using TConstants = hex_digits::TWideConstants;
  __attribute__((target("avx2"))) static THexDigitRun ReadWindow(const char* at,
                                                                 const TConstants& constants) {
    return HexDigitWindowAvx2(at, constants);
  }
};
__attribute__((target("avx2"))) std::size_t FindQuickLinesAvx2(std::string_view text,
                                                               std::size_t begin,
                                                               std::uint64_t offset,
                                                               THexQuickLine* found) {
  return FindQuickLinesWith<TAvx2Digits>(text, begin, offset, found);
}
#endif

using TFindQuickLines = std::size_t (*)(std::string_view, std::size_t, std::uint64_t,
                                        THexQuickLine*);

// AVX2 where the processor has it, chosen once.
TFindQuickLines BestFindQuickLines() {
#if defined(WEEKTIMER_HEX_DIGITS_AVX2)
  if (HexDigitsAvx2Usable()) return FindQuickLinesAvx2;
#endif
  return FindQuickLines;
}

}  // namespace

THexLine THexFile::Line(std::size_t index) const {
  const auto& start = lines_[index];
  // The line ends at its first CR or LF: LF, CR LF or CR. Blank lines after
  // it, which have no entry of their own, are not part of it.
  const auto withEnding = LineWithEnding(index);
  const std::size_t length = std::min(withEnding.find_first_of("\r\n"), withEnding.size());
  std::size_t endLength = 0;
  if (length < withEnding.size()) endLength = withEnding.substr(length, 2) == "\r\n" ? 2 : 1;

  THexLine line;
  line.Text = withEnding.substr(0, length);
  line.Ending = withEnding.substr(length, endLength);
  if (const auto span = FindRecord(line.Text, index == 0)) {
    line.Record = RecordOf(line.Text.substr(span->Begin + 1, span->End - span->Begin - 1));
    line.Record->Base = start.Base;
    line.Record->Mode = start.Mode;
    line.RecordBegin = span->Begin;
    line.RecordEnd = span->End;
  }
  return line;
}

std::size_t THexFile::LineNumber(std::size_t index) const {
  // Counted again from the text: the table keeps no numbers, so that blank
  // lines can go without an entry. Line ends as the reader splits them.
  std::size_t number = 1;
  const std::size_t begin = lines_[index].Begin;
  for (std::size_t i = 0; i < begin; ++i)
    if (text_[i] == '\n' || (text_[i] == '\r' && text_[i + 1] != '\n')) ++number;
  return number;
}

THexFile ReadHexFile(std::string_view text) {
  THexFile file;
  file.text_ = text;
  // Every line with an entry but the first starts after a CR or an LF and
  // with something else (a blank line has none): room for them all, so the
  // table never moves while it fills, and a file of empty lines reserves
  // nothing. Pages of it that are never written take no memory.
  // Counted in blocks of 255 bytes, each in a byte-wide count that cannot
  // overflow there: a loop the compiler vectorises, for millions of bytes.
  // Without branches (& and |, not && and ||), or it is not vectorised.
  auto isLineEnd = [](char c) { return static_cast<unsigned>((c == '\n') | (c == '\r')); };
  std::size_t lineEnds = 0;
  for (std::size_t block = 0; block + 1 < text.size(); block += 255) {
    // One byte more, to see what follows the block's last one.
    const auto bytes = text.substr(block, 256);
    std::uint8_t ends = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
      ends =
          static_cast<std::uint8_t>(ends + (isLineEnd(bytes[i]) & (isLineEnd(bytes[i + 1]) ^ 1u)));
    lineEnds += ends;
  }
  file.lines_.reserve(lineEnds + 1);

  struct TLineTable final : THexScanner::TVisitor {
    explicit TLineTable(THexFile& file) : File(file) {}
    void Line(const TScannedLine& line) override {
      // A blank line gets no entry and joins the one before, so that a file
      // of blank lines takes no memory beyond its text. The first line
      // always has one: the table starts at the text's start.
      if (line.Blank) return;
      const std::size_t index = File.lines_.size();
      const THexFile::TMarkedLine marked{index, line.Index + 1};
      if (!line.Record) {
        // A blank first line is no text: blank lines stay as they are.
        if (!std::all_of(line.Text.begin(), line.Text.end(), IsBlank))
          File.textLines_.push_back(marked);
      } else {
        const std::size_t bom =
            line.Offset == 0 && line.Text.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0;
        if (line.RecordBegin != bom || line.RecordEnd != line.Text.size())
          File.blankedLines_.push_back(marked);
        if (line.Record->Type == rtEndOfFile) File.endLine_ = index;
      }
      File.lines_.push_back({static_cast<std::size_t>(line.Offset), line.Base, line.Mode});
    }
    THexFile& File;
  } table(file);
  THexScanner scanner;
  scanner.Scan(text, true, table);
  scanner.Finish();
  file.letterCase_ = scanner.LetterCase();
  // A file out of address order is sorted to find an address given twice.
  if (!scanner.AddressesAscending()) CheckAddressConflicts(file);
  return file;
}

[[gnu::always_inline]] inline void THexScanner::Record(TScannedLine& line, THexRecord& record,
                                                       std::string_view digits, TVisitor& visitor) {
  line.Index = lineCount_++;
  if (endLine_)
    throw THexReadError(line.Index + 1, heAfterEnd,
                        "record after the end record of line " + std::to_string(*endLine_ + 1));
  if (!letterCase_) letterCase_ = LetterCaseOf(digits);
  record.Base = line.Base = base_;
  record.Mode = line.Mode = mode_;
  order_.Add(record);
  if (record.Type == rtExtendedSegment) {
    base_ = static_cast<std::uint32_t>(record.Data[0] << 8 | record.Data[1]) << 4;
    mode_ = amSegment;
  } else if (record.Type == rtExtendedLinear) {
    base_ = static_cast<std::uint32_t>(record.Data[0] << 8 | record.Data[1]) << 16;
    mode_ = amLinear;
  } else if (record.Type == rtEndOfFile) {
    endLine_ = line.Index;
  }
  line.Record = &record;
  visitor.Line(line);
}

void THexScanner::QuickRecords(THexQuickLine* lines, std::size_t count, TVisitor& visitor) {
  auto digits = [](const THexQuickLine& quick) { return quick.Line.Text.substr(1); };
  // Until the letter case is known (and for a record after the end record,
  // which it refuses), each line goes through Record. Then what it does for
  // each is done once for all but the last: only the last of a batch may
  // change the state.
  std::size_t i = 0;
  for (; i + 1 < count && (endLine_ || !letterCase_); ++i)
    Record(lines[i].Line, lines[i].Record, digits(lines[i]), visitor);
  for (; i + 1 < count; ++i) {
    auto& quick = lines[i];
    quick.Line.Index = lineCount_++;
    order_.Add(quick.Record);
    visitor.Line(quick.Line);
  }
  auto& last = lines[count - 1];
  Record(last.Line, last.Record, digits(last), visitor);
}

std::size_t THexScanner::Scan(std::string_view text, bool last, TVisitor& visitor) {
  static const TFindQuickLines findQuickLines = BestFindQuickLines();
  // The usual line, a record from its first character to its line end, is
  // read in one pass over its digits, a batch at a time before any is shown;
  // anything else, and a line near the end of the text, where a window would
  // reach past it, takes the long way, which also finds the reason a record
  // is refused. What the lines of a batch share is set in all of them when
  // it changes.
  std::array<THexQuickLine, QuickBatch> found;
  for (auto& quick : found) quick.Line.Record = &quick.Record;
  std::optional<std::pair<std::uint32_t, TAddressMode>> shared;
  std::size_t begin = 0;
  while (begin < text.size()) {
    if (const std::size_t count = findQuickLines(text, begin, offset_, found.data()); count > 0) {
      if (shared != std::pair{base_, mode_}) {
        shared = {base_, mode_};
        for (auto& quick : found) {
          quick.Line.Base = quick.Record.Base = base_;
          quick.Line.Mode = quick.Record.Mode = mode_;
        }
      }
      QuickRecords(found.data(), count, visitor);
      const auto& line = found[count - 1].Line;
      begin = line.Offset - offset_ + line.Text.size() + line.Ending.size();
      continue;
    }
    // Lines end at LF, CR LF and CR: at the first CR or LF. Looked for no
    // further than the longest line taken, so that a text with no LF (CR
    // line ends) is not searched to its end for every line.
    const auto rest = text.substr(begin);
    const auto window = rest.substr(0, MaxHexLineLength + 2);
    const std::size_t length = std::min(window.find_first_of("\r\n"), window.size());
    if (length == window.size() && window.size() < rest.size()) LineTooLong();
    if (length == rest.size() && !last) {
      // Refused at once: an endless input (/dev/zero) is not read on.
      if (length > MaxHexLineLength) LineTooLong();
      break;
    }
    std::size_t ending = 0;
    if (length < rest.size())
      ending = rest[length] == '\r' && length + 1 < rest.size() && rest[length + 1] == '\n' ? 2 : 1;
    if (length + 1 == rest.size() && rest[length] == '\r' && !last) break;
    Line(text, begin, begin + length, ending, visitor);
    begin += length + ending;
  }
  offset_ += begin;
  return begin;
}

void THexScanner::Line(std::string_view text, std::size_t begin, std::size_t end,
                       std::size_t ending, TVisitor& visitor) {
  // Before anything else: the text may end inside this line when reading
  // stopped at it.
  if (end - begin > MaxHexLineLength) LineTooLong();
  TScannedLine line;
  line.Text = text.substr(begin, end - begin);
  line.Ending = text.substr(end, ending);
  line.Offset = offset_ + begin;
  const auto span = FindRecord(line.Text, line.Offset == 0);
  if (!span) {
    line.Blank = line.Offset > 0 && std::all_of(line.Text.begin(), line.Text.end(), IsBlank);
    line.Index = lineCount_++;
    line.Base = base_;
    line.Mode = mode_;
    visitor.Line(line);
    return;
  }
  const auto digits = line.Text.substr(span->Begin + 1, span->End - span->Begin - 1);
  THexRecord record = ParseRecord(digits, lineCount_ + 1, span->Begin + 2);
  line.RecordBegin = span->Begin;
  line.RecordEnd = span->End;
  Record(line, record, digits, visitor);
}

void THexScanner::Append(const THexScanner& next) {
  if (next.endLine_) endLine_ = lineCount_ + *next.endLine_;
  lineCount_ += next.lineCount_;
  offset_ = next.offset_;
  base_ = next.base_;
  mode_ = next.mode_;
  if (!letterCase_) letterCase_ = next.letterCase_;
  order_.Append(next.order_);
}

void THexScanner::LineTooLong() const {
  throw THexReadError(lineCount_ + 1, heTooLong,
                      "line longer than " + std::to_string(MaxHexLineLength) +
                          " characters (a record has at most " + std::to_string(MaxRecordLength) +
                          ")");
}

void THexScanner::Finish() const {
  if (!endLine_)
    throw THexReadError(std::max<std::size_t>(lineCount_, 1), heNoEnd,
                        "no end record (:00000001FF)");
}

}  // namespace weektimer
