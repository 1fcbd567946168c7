#include "firmware/hex_reader.h"

#include <array>
#include <cstdint>

#include "firmware/address_conflicts.h"
#include "settings/hex_text.h"

namespace weektimer {

namespace {

constexpr std::size_t RecordOverhead = 5;  // count, two offset bytes, type, checksum

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The value of every character as a hex digit, -1 for the others: a large
// file has millions of digits.
constexpr std::array<std::int8_t, 256> DigitValues = [] {
  std::array<std::int8_t, 256> values{};
  values.fill(-1);
  for (int i = 0; i < 10; ++i) values['0' + i] = static_cast<std::int8_t>(i);
  for (int i = 0; i < 6; ++i) {
    values['A' + i] = static_cast<std::int8_t>(10 + i);
    values['a' + i] = static_cast<std::int8_t>(10 + i);
  }
  return values;
}();

int DigitValue(char c) { return DigitValues[static_cast<unsigned char>(c)]; }

std::string ByteText(unsigned value) { return "0x" + ToHexText(value, 2); }

std::string CharacterText(char c) {
  const auto code = static_cast<unsigned char>(c);
  if (code >= 0x20 && code < 0x7F) return std::string("'") + c + "'";
  return "byte " + ByteText(code);
}

// The number of lines SplitLines makes of the text.
std::size_t LineCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++count;
  return count + (text.empty() || text.back() == '\n' || text.back() == '\r' ? 0 : 1);
}

// Splits the text into lines at LF, CR LF and CR.
std::vector<THexLine> SplitLines(std::string_view text) {
  std::vector<THexLine> lines;
  lines.reserve(LineCount(text));
  std::size_t begin = 0;
  while (begin < text.size()) {
    auto end = begin;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    if (end == text.size()) end = std::string_view::npos;
    THexLine line;
    line.Number = lines.size() + 1;
    if (end == std::string_view::npos) {
      line.Text = text.substr(begin);
      begin = text.size();
    } else {
      const std::size_t endingSize = text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
      line.Text = text.substr(begin, end - begin);
      line.Ending = text.substr(end, endingSize);
      begin = end + endingSize;
    }
    lines.push_back(line);
  }
  return lines;
}

std::uint8_t ByteAt(std::string_view digits, std::size_t index) {
  return static_cast<std::uint8_t>(DigitValue(digits[2 * index]) * 16 + DigitValue(digits[2 * index + 1]));
}

// The record of one line, checked on its own; `digits` follow the colon,
// the first of them at `firstColumn` (1-based) of the line. Its data go to the
// end of `buffer`, which has room for them.
THexRecord ParseRecord(std::string_view digits, std::size_t lineNumber, std::size_t firstColumn,
                       std::vector<std::uint8_t>& buffer) {
  auto fail = [lineNumber](const std::string& reason) { throw THexReadError(lineNumber, reason); };
  for (std::size_t i = 0; i < digits.size(); ++i)
    if (DigitValue(digits[i]) < 0)
      fail(CharacterText(digits[i]) + " at column " + std::to_string(firstColumn + i) + " is not a hex digit");
  if (digits.size() % 2 != 0)
    fail("odd number of hex digits (" + std::to_string(digits.size()) + ")");
  const std::size_t size = digits.size() / 2;
  if (size < RecordOverhead)
    fail("record too short: " + std::to_string(size) + " bytes, a record needs at least 5");

  const std::size_t dataSize = size - RecordOverhead;
  if (ByteAt(digits, 0) != dataSize)
    fail("byte count " + ByteText(ByteAt(digits, 0)) + " does not match the " +
         std::to_string(dataSize) + " data bytes on the line");
  // The count is one byte, so the record fits.
  std::array<std::uint8_t, 0xFF + RecordOverhead> bytes;
  unsigned sum = 0;
  for (std::size_t i = 0; i < size; ++i) {
    bytes[i] = ByteAt(digits, i);
    sum += bytes[i];
  }
  const std::uint8_t checksum = bytes[size - 1];
  sum -= checksum;
  const auto expected = static_cast<std::uint8_t>((256 - sum % 256) % 256);
  if (checksum != expected)
    fail("bad checksum " + ByteText(checksum) + ", expected " + ByteText(expected));
  if (bytes[3] > rtStartLinear) fail("unknown record type " + ByteText(bytes[3]));

  THexRecord record;
  record.Type = static_cast<THexRecordType>(bytes[3]);
  record.Offset = static_cast<std::uint16_t>(bytes[1] << 8 | bytes[2]);
  const std::size_t first = buffer.size();
  buffer.insert(buffer.end(), bytes.begin() + 4, bytes.begin() + 4 + dataSize);
  record.Data = std::span<const std::uint8_t>(buffer.data() + first, dataSize);
  record.Checksum = checksum;
  if ((record.Type == rtExtendedSegment || record.Type == rtExtendedLinear) &&
      (record.Data.size() != 2 || record.Offset != 0))
    fail(std::string(record.Type == rtExtendedSegment ? "bad extended segment address record"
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

THexFile ReadHexFile(std::string_view text) {
  THexFile file;
  file.Lines = SplitLines(text);
  // Each data byte takes two digits of the text, so half its size holds them
  // all: the buffer never moves and the records' views into it stay valid.
  // Pages of it that are never written take no memory.
  file.DataBytes.reserve(text.size() / 2);

  std::optional<std::size_t> endLine;
  std::optional<TLetterCase> letterCase;
  std::uint32_t base = 0;
  TAddressMode mode = amLinear;
  for (std::size_t index = 0; index < file.Lines.size(); ++index) {
    auto& line = file.Lines[index];
    // A byte order mark stays part of the first line, so the line is copied whole.
    std::size_t begin = index == 0 && line.Text.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0;
    while (begin < line.Text.size() && IsBlank(line.Text[begin])) ++begin;
    if (begin == line.Text.size() || line.Text[begin] != ':') continue;
    std::size_t end = line.Text.size();
    while (end > begin && IsBlank(line.Text[end - 1])) --end;

    const auto digits = line.Text.substr(begin + 1, end - begin - 1);
    THexRecord record = ParseRecord(digits, line.Number, begin + 2, file.DataBytes);
    if (endLine)
      throw THexReadError(line.Number, "record after the end record of line " +
                                           std::to_string(file.Lines[*endLine].Number));
    if (!letterCase) letterCase = LetterCaseOf(digits);
    record.Base = base;
    record.Mode = mode;
    if (record.Type == rtExtendedSegment) {
      base = static_cast<std::uint32_t>(record.Data[0] << 8 | record.Data[1]) << 4;
      mode = amSegment;
    } else if (record.Type == rtExtendedLinear) {
      base = static_cast<std::uint32_t>(record.Data[0] << 8 | record.Data[1]) << 16;
      mode = amLinear;
    } else if (record.Type == rtEndOfFile) {
      endLine = index;
    }
    line.Record = record;
    line.RecordBegin = begin;
    line.RecordEnd = end;
  }
  if (!endLine)
    throw THexReadError(std::max<std::size_t>(file.Lines.size(), 1),
                        "no end record (:00000001FF)");
  file.EndLine = *endLine;
  file.LetterCase = letterCase.value_or(lcUpper);
  CheckAddressConflicts(file);
  return file;
}

}  // namespace weektimer
