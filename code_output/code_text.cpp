#include "code_output/code_text.h"

#include <stdexcept>

#include "intel_hex/eeprom_records.h"

namespace weektimer {

namespace {

// Appends the Windows-1251 form of `utf8` to `out`; false (with `out` partly
// extended) when the text holds anything else.
bool AppendWindows1251(std::string& out, std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    // ASCII is the same in both: copied a run at a time.
    std::size_t ascii = i;
    while (ascii < utf8.size() && static_cast<unsigned char>(utf8[ascii]) < 0x80) ++ascii;
    if (ascii != i) {
      out.append(utf8, i, ascii - i);
      // The loop's own ++i then lands on the first byte after the run.
      i = ascii - 1;
      continue;
    }
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // Cyrillic letters are two-byte sequences D0/D1 xx.
    if ((lead != 0xD0 && lead != 0xD1) || i + 1 >= utf8.size()) return false;
    const auto trail = static_cast<unsigned char>(utf8[++i]);
    if ((trail & 0xC0) != 0x80) return false;
    // The lead gives five bits and the trail six: D1 8F becomes 0x11 << 6 | 0x0F = 0x44F, which
    // the first range below turns into 0xC0 + 0x3F = 0xFF.
    const unsigned codePoint = ((lead & 0x1Fu) << 6) | (trail & 0x3Fu);
    if (codePoint >= 0x410 && codePoint <= 0x44F)  // А..я
      out += static_cast<char>(0xC0 + (codePoint - 0x410));
    else if (codePoint == 0x401)  // Ё
      out += static_cast<char>(0xA8);
    else if (codePoint == 0x451)  // ё
      out += static_cast<char>(0xB8);
    else
      return false;
  }
  return true;
}

// Every character of the heading is one byte in Windows-1251.
constexpr std::size_t HeadingSize = [] {
  std::size_t size = 0;
  // UTF-8 continuation bytes (10xxxxxx) are not counted, so each character adds one: 53 for this
  // heading, which puts the first record at 55.
  for (char c : CodeHeading) size += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return size;
}();
constexpr std::string_view LineEnd = "\r\n";
static_assert(HeadingSize + DataRecordCount * DataRecordLength + EndRecord.size() +
                  CodeLineCount * LineEnd.size() ==
              CodeTextSize);

}  // namespace

std::string_view HeadingWindows1251() {
  static const std::string heading = [] {
    auto converted = ToWindows1251(CodeHeading);
    if (!converted || converted->size() != HeadingSize)
      throw std::logic_error("code heading not representable in Windows-1251");
    return *converted;
  }();
  return heading;
}

void RebuildCode(TEepromCode& code, const TEepromImage& image) {
  code.Lines = {std::string(CodeHeading)};
  for (unsigned r = 0; r < DataRecordCount; ++r) code.Lines.push_back(DataRecordLine(image, r));
  code.Lines.emplace_back(EndRecord);
}

TEepromCode MakeCode(const TEepromImage& image) {
  TEepromCode code;
  RebuildCode(code, image);
  return code;
}

std::string CodeText(const TEepromCode& code) {
  if (code.Empty()) return {};
  std::string text;
  text.reserve(CodeTextSize);
  // The heading is the one line that is not ASCII.
  (text += HeadingWindows1251()) += LineEnd;
  for (std::size_t i = 1; i < code.Lines.size(); ++i) (text += code.Lines[i]) += LineEnd;
  return text;
}

std::optional<std::string> ToWindows1251(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  if (!AppendWindows1251(out, utf8)) return std::nullopt;
  return out;
}

}  // namespace weektimer
