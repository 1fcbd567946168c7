#include "firmware/hex_reader.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "firmware/file_refusal.h"
#include "firmware/loader_rules.h"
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
  // The values go with the reason, for messages in other words.
  auto fail = [lineNumber](THexErrorKind kind, const std::string& reason, std::uint64_t value,
                           std::uint64_t otherValue = 0, std::size_t column = 0) {
    THexReadError error(lineNumber, kind, reason);
    error.Value = value;
    error.OtherValue = otherValue;
    error.Column = column;
    throw error;
  };
  // One pass checks the digits and sums the bytes; the reason is looked for
  // only where there is one. (Leaving at the first bad digit also keeps the
  // compiler from a vector form that costs more than it saves on 40 digits.)
  unsigned sum = 0;
  bool allDigits = true;
  std::size_t pair = 0;
  for (; pair + 1 < digits.size(); pair += 2) {
    const int high = HexDigitValue(digits[pair]), low = HexDigitValue(digits[pair + 1]);
    if ((high | low) < 0) {
      allDigits = false;
      break;
    }
    sum += static_cast<unsigned>(high << 4 | low);
  }
  if (allDigits && pair < digits.size()) allDigits = HexDigitValue(digits[pair]) >= 0;
  if (!allDigits)
    for (std::size_t i = 0; i < digits.size(); ++i)
      if (HexDigitValue(digits[i]) < 0)
        fail(heBadCharacter,
             CharacterText(digits[i]) + " at column " + std::to_string(firstColumn + i) +
                 " is not a hex digit",
             static_cast<unsigned char>(digits[i]), 0, firstColumn + i);
  if (digits.size() % 2 != 0)
    fail(heOddDigits, "odd number of hex digits (" + std::to_string(digits.size()) + ")",
         digits.size());
  const std::size_t size = digits.size() / 2;
  if (size < RecordOverhead)
    fail(heTooShort,
         "record too short: " + std::to_string(size) + " bytes, a record needs at least 5", size);

  const std::size_t dataSize = size - RecordOverhead;
  if (HexByteAt(digits, 0) != dataSize)
    fail(heCountMismatch,
         "byte count " + ByteText(HexByteAt(digits, 0)) + " does not match the " +
             std::to_string(dataSize) + " data bytes on the line",
         HexByteAt(digits, 0), dataSize);
  const std::uint8_t checksum = HexByteAt(digits, size - 1);
  const auto expected = ChecksumOfSum(sum - checksum);
  if (checksum != expected)
    fail(heBadChecksum, "bad checksum " + ByteText(checksum) + ", expected " + ByteText(expected),
         checksum, expected);
  if (HexByteAt(digits, 3) > rtStartLinear)
    fail(heUnknownType, "unknown record type " + ByteText(HexByteAt(digits, 3)),
         HexByteAt(digits, 3));

  THexRecord record;
  record.Offset = static_cast<std::uint16_t>(HexByteAt(digits, 1) << 8 | HexByteAt(digits, 2));
  record.Type = static_cast<THexRecordType>(HexByteAt(digits, 3));
  record.Data = THexData(digits.substr(8, 2 * dataSize));
  if ((record.Type == rtExtendedSegment || record.Type == rtExtendedLinear) &&
      (record.Data.size() != 2 || record.Offset != 0))
    fail(heBadAddressRecord,
         std::string(record.Type == rtExtendedSegment ? "bad extended segment address record"
                                                      : "bad extended linear address record") +
             ": it needs a byte count of 2 and an offset of 0000",
         record.Type);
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

// Throws on the later of the two lines of the first address, in address
// order, that the data records give two different values. The same value
// given twice is harmless (tools write overlapping records), but two values
// leave it to the programmer which one ends up in the chip.
void CheckAddressConflicts(const THexFile& file) {
  const auto& lines = file.Lines();
  // Records that follow one another upwards without overlapping, as the
  // toolchains write them, give no address twice.
  std::uint64_t end = 0;
  const bool ascending = std::all_of(lines.begin(), lines.end(), [&end](const THexLine& line) {
    const auto record = line.Record();
    if (!record || record->Type != rtData || record->Data.empty()) return true;
    const auto first = record->ByteAddress(0), last = record->ByteAddress(record->Data.size() - 1);
    if (first < end || last < first) return false;  // an overlap, or a segment that wraps
    end = last + 1;
    return true;
  });
  if (ascending) return;
  std::vector<TRun> runs;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const auto record = lines[index].Record();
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

  // In address order, each byte of a run against the first run that gave its
  // address, among the earlier runs that reach into it: a file in address
  // order has none, and a run is at most 255 bytes, so there are few.
  auto byteOf = [&lines](const TRun& run, std::uint64_t address) {
    return lines[run.LineIndex]
        .Record()
        ->Data[run.First + static_cast<std::size_t>(address - run.Address)];
  };
  std::vector<TRun> reaching;
  for (const auto& run : runs) {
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
      THexReadError error(here, heConflict,
                          "address " + HexAddressText(address) + " given 0x" +
                              ToHexText(hereValue, 2) + " here and 0x" + ToHexText(thereValue, 2) +
                              " on line " + std::to_string(there),
                          address);
      error.OtherLine = there;
      error.Value = hereValue;
      error.OtherValue = thereValue;
      throw error;
    }
    reaching.push_back(run);
  }
}

// The number of lines with an entry of their own at most: every line but the
// first that starts after a CR or an LF with something else (a blank line
// has nothing). Room for them all, so the table never moves while it fills,
// and blank lines reserve none. Written without branches, and counted in
// blocks small enough for a 16-bit count, so that the compiler makes it a
// loop over many bytes at once.
std::size_t LinesAtMost(std::string_view text) {
  std::size_t count = 1;
  constexpr std::size_t Block = 0xFFFF;
  for (std::size_t from = 0; from + 1 < text.size(); from += Block) {
    const std::size_t to = std::min(from + Block, text.size() - 1);
    std::uint16_t inBlock = 0;
    for (std::size_t i = from; i < to; ++i) {
      const char c = text[i], next = text[i + 1];
      inBlock = static_cast<std::uint16_t>(
          inBlock + (((c == '\n') | (c == '\r')) & (next != '\n') & (next != '\r')));
    }
    count += inBlock;
  }
  return count;
}

// Where the line from `begin` ends: at its first CR or LF, or at the end of
// the text. Looked for no further than the longest line taken, so that a
// text with CR line ends is not searched to its end for an LF on every line.
std::size_t LineEnd(std::string_view text, std::size_t begin) {
  const auto window = text.substr(begin, MaxHexLineLength + 1);
  const auto lf = std::min(window.find('\n'), window.size());
  return begin + std::min(window.substr(0, lf).find('\r'), lf);
}

}  // namespace

std::string FirmwareTooLargeReason(std::optional<std::uint64_t> size) {
  constexpr std::size_t MiB = std::size_t{1} << 20;
  std::string amount = "more than " + std::to_string(MaxFirmwareSize / MiB) + " MiB";
  if (size) {
    // One decimal, rounded down, so that a file just past the limit does not read as the limit.
    const auto tenths = *size * 10 / MiB;
    amount = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MiB";
  }
  return amount + " is larger than any PIC16 firmware (the limit is " +
         std::to_string(MaxFirmwareSize / MiB) + " MiB)";
}

THexFile ReadHexFile(std::string_view text) {
  if (const auto refusal = NotIntelHex(text, MaxHexLineLength)) throw TFileRefusalError({*refusal});
  THexFile file;
  file.text_ = text;
  auto& lines = file.lines_;
  lines.reserve(LinesAtMost(text));
  std::optional<TLetterCase> letterCase;
  std::optional<std::size_t> endLine;  // the number of the end record's line
  std::uint32_t base = 0;
  TAddressMode mode = amLinear;
  std::size_t number = 0;  // of the line being read
  for (std::size_t begin = 0; begin < text.size();) {
    ++number;
    // Lines end at LF, CR LF and CR: at the first CR or LF.
    std::size_t end = LineEnd(text, begin);
    const std::size_t length = end - begin;
    if (length > MaxHexLineLength)
      throw THexReadError(number, heTooLong,
                          "line longer than " + std::to_string(MaxHexLineLength) +
                              " characters (a record has at most " +
                              std::to_string(MaxRecordLength) + ")");
    std::size_t ending = text.substr(end, 2) == "\r\n" ? 2 : (end < text.size() ? 1 : 0);
    auto lineText = text.substr(begin, length);
    // Loaders stop at the end record: what follows is kept, not read, but
    // data there means a file the user did not mean to write.
    if (endLine) {
      begin = end + ending;
      if (RecordAfterEnd(lineText)) {
        THexReadError error(number, heAfterEnd,
                            "a record after the end record of line " + std::to_string(*endLine) +
                                ": two files joined? Loaders read only up to the first end record");
        error.OtherLine = *endLine;
        throw error;
      }
      if (file.trailerTextLine_ == 0 && TrailerText(lineText)) file.trailerTextLine_ = number;
      continue;
    }
    // A DOS end-of-file mark right after the end record belongs to what follows.
    if (const auto record = BeforeEndOfFileMark(lineText);
        record.size() < lineText.size() && EndRecordLine(record)) {
      lineText = record;
      end = begin + record.size();
      ending = 0;
    }
    begin = end + ending;
    const bool blank = IsBlankLine(lineText);
    if (blank && file.firstBlankLine_ == 0) file.firstBlankLine_ = number;
    // A blank line joins the one before, so that a file of blank lines takes
    // no memory beyond its text. The first line always has an entry.
    if (!lines.empty() && blank) {
      lines.back().EndingSize += static_cast<std::uint32_t>(length + ending);
      continue;
    }
    THexLine line;
    line.Text = lineText;
    line.EndingSize = static_cast<std::uint32_t>(ending);
    line.Number = static_cast<std::uint32_t>(number);
    if (const auto span = FindRecord(lineText, lines.empty())) {
      const auto digits = lineText.substr(span->Begin + 1, span->End - span->Begin - 1);
      const auto record = ParseRecord(digits, number, span->Begin + 2);
      if (!letterCase) letterCase = LetterCaseOf(digits);
      line.RecordBegin = static_cast<std::uint16_t>(span->Begin);
      line.RecordEnd = static_cast<std::uint16_t>(span->End);
      line.Type = record.Type;
      line.Offset = record.Offset;
      line.Base = base;
      line.Mode = mode;
      const auto value = static_cast<std::uint32_t>(
          record.Data.size() == 2 ? record.Data[0] << 8 | record.Data[1] : 0);
      if (record.Type == rtExtendedSegment) {
        base = value << 4;
        mode = amSegment;
      } else if (record.Type == rtExtendedLinear) {
        base = value << 16;
        mode = amLinear;
      } else if (record.Type == rtEndOfFile) {
        endLine = number;
        file.trailer_ = text.substr(begin);
      }
    }
    lines.push_back(line);
  }
  if (!endLine)
    throw THexReadError(std::max<std::size_t>(number, 1), heNoEnd, "no end record (:00000001FF)");
  file.letterCase_ = letterCase.value_or(lcUpper);
  CheckAddressConflicts(file);
  return file;
}

}  // namespace weektimer
