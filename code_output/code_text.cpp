#include "code_output/code_text.h"

#include <stdexcept>

#include "code_output/hex_records.h"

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
      i = ascii - 1;
      continue;
    }
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // Cyrillic letters are two-byte sequences D0/D1 xx.
    if ((lead != 0xD0 && lead != 0xD1) || i + 1 >= utf8.size()) return false;
    const auto trail = static_cast<unsigned char>(utf8[++i]);
    if ((trail & 0xC0) != 0x80) return false;
    const unsigned codePoint = ((lead & 0x1F) << 6) | (trail & 0x3F);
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

}  // namespace

void RebuildCode(TEepromCode& code, const TEepromImage& image) {
  code.lines_.clear();
  code.lines_.emplace_back(CodeHeading);
  for (unsigned r = 0; r < DataRecordCount; ++r) code.lines_.push_back(MakeDataRecord(image, r));
  code.lines_.emplace_back(EndRecord);
}

TEepromCode MakeCode(const TEepromImage& image) {
  TEepromCode code;
  RebuildCode(code, image);
  return code;
}

std::string CodeText(const TEepromCode& code) {
  std::string text;
  text.reserve(CodeTextSize);
  for (const auto& line : code.Lines()) {
    // Every line of the code is the fixed heading or ASCII records.
    if (!AppendWindows1251(text, line))
      throw std::logic_error("code line not representable in Windows-1251");
    text += "\r\n";
  }
  return text;
}

std::optional<std::string> ToWindows1251(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  if (!AppendWindows1251(out, utf8)) return std::nullopt;
  return out;
}

}  // namespace weektimer
