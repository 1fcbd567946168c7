#include "firmware/loader_rules.h"

#include <algorithm>
#include <cctype>

#include "firmware/hex_file.h"
#include "intel_hex/eeprom_records.h"

namespace weektimer {

namespace {

// A byte no text file holds: a control character but a tab, a line end or
// the end-of-file mark, which ends text rather than being in it.
bool BinaryByte(char c) {
  const auto code = static_cast<unsigned char>(c);
  return (code < 0x20 && c != '\t' && c != '\n' && c != '\r') || code == 0x7F;
}

std::string_view WithoutBlanks(std::string_view line) {
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  return line;
}

}  // namespace

std::optional<TFileRefusalKind> NotIntelHex(std::string_view text, std::size_t longestLine) {
  if (text.empty()) return frEmpty;
  if (text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());
  // Blank lines tell nothing, and do not count.
  for (std::size_t lines = 0; lines < FirstLinesWithoutRecord && !text.empty();) {
    const auto end = std::min(text.find_first_of("\r\n"), text.size());
    if (end > longestLine) return std::nullopt;
    const auto content = text.substr(0, end);
    const auto start = content.find_first_not_of(" \t");
    if (start != std::string_view::npos && content[start] == ':') return std::nullopt;
    if (std::any_of(content.begin(), content.end(), BinaryByte)) return frNotIntelHex;
    lines += start != std::string_view::npos;
    text.remove_prefix(end);
    text.remove_prefix(text.starts_with("\r\n") ? 2 : std::min<std::size_t>(1, text.size()));
  }
  return frNotIntelHex;
}

std::string_view BeforeEndOfFileMark(std::string_view line) {
  return line.substr(0, std::min(line.find(EndOfFileMark), line.size()));
}

bool IsBlankLine(std::string_view line) { return WithoutBlanks(line).empty(); }

bool EndRecordLine(std::string_view line) {
  const auto record = WithoutBlanks(BeforeEndOfFileMark(line));
  return std::equal(record.begin(), record.end(), EndRecord.begin(), EndRecord.end(),
                    [](char a, char b) {
                      return std::toupper(static_cast<unsigned char>(a)) ==
                             std::toupper(static_cast<unsigned char>(b));
                    });
}

bool RecordAfterEnd(std::string_view line) {
  return WithoutBlanks(line).starts_with(':') && !EndRecordLine(line);
}

bool TrailerText(std::string_view line) {
  return std::any_of(line.begin(), line.end(),
                     [](char c) { return !IsBlank(c) && c != EndOfFileMark; });
}

}  // namespace weektimer
