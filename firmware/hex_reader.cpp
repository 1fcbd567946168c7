#include "firmware/hex_reader.h"

#include "firmware/address_conflicts.h"
#include "settings/hex_text.h"

namespace weektimer {

namespace {

constexpr std::size_t RecordOverhead = 5;  // count, two offset bytes, type, checksum

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string ByteText(unsigned value) { return "0x" + ToHexText(value, 2); }

std::string CharacterText(char c) {
  const auto code = static_cast<unsigned char>(c);
  if (code >= 0x20 && code < 0x7F) return std::string("'") + c + "'";
  return "byte " + ByteText(code);
}

// Splits the text into lines at LF, CR LF and CR.
std::vector<THexLine> SplitLines(std::string_view text) {
  std::vector<THexLine> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    const auto end = text.find_first_of("\r\n", begin);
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

// The record of one line, checked on its own; `digits` follow the colon,
// the first of them at `firstColumn` (1-based) of the line.
THexRecord ParseRecord(std::string_view digits, std::size_t lineNumber, std::size_t firstColumn) {
  auto fail = [lineNumber](const std::string& reason) { throw THexReadError(lineNumber, reason); };
  for (std::size_t i = 0; i < digits.size(); ++i)
    if (DigitValue(digits[i]) < 0)
      fail(CharacterText(digits[i]) + " at column " + std::to_string(firstColumn + i) + " is not a hex digit");
  if (digits.size() % 2 != 0)
    fail("odd number of hex digits (" + std::to_string(digits.size()) + ")");
  const std::size_t size = digits.size() / 2;
  if (size < RecordOverhead)
    fail("record too short: " + std::to_string(size) + " bytes, a record needs at least 5");

  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<std::uint8_t>(DigitValue(digits[2 * i]) * 16 + DigitValue(digits[2 * i + 1]));
  const std::size_t dataSize = size - RecordOverhead;
  if (bytes[0] != dataSize)
    fail("byte count " + ByteText(bytes[0]) + " does not match the " + std::to_string(dataSize) +
         " data bytes on the line");
  unsigned sum = 0;
  for (std::size_t i = 0; i + 1 < size; ++i) sum += bytes[i];
  const auto expected = static_cast<std::uint8_t>((256 - sum % 256) % 256);
  if (bytes.back() != expected)
    fail("bad checksum " + ByteText(bytes.back()) + ", expected " + ByteText(expected));
  if (bytes[3] > rtStartLinear) fail("unknown record type " + ByteText(bytes[3]));

  THexRecord record;
  record.Type = static_cast<THexRecordType>(bytes[3]);
  record.Offset = static_cast<std::uint16_t>(bytes[1] << 8 | bytes[2]);
  record.Data.assign(bytes.begin() + 4, bytes.end() - 1);
  record.Checksum = bytes.back();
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
    THexRecord record = ParseRecord(digits, line.Number, begin + 2);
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
    line.Record = std::move(record);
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
