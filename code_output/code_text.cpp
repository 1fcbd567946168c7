/*
 * Lays the EEPROM code out as one fixed block of bytes whose offsets are worked out at compile
 * time, so that RebuildCode can overwrite each line in its place. The heading is converted to
 * Windows-1251 once and kept for later rebuilds. CodeText copies the block as it stands, while
 * Lines cuts it at the line ends.
 */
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
constexpr std::size_t FirstRecordAt = HeadingSize + LineEnd.size();
constexpr std::size_t RecordStride = DataRecordLength + LineEnd.size();
constexpr std::size_t EndRecordAt = FirstRecordAt + DataRecordCount * RecordStride;
static_assert(EndRecordAt + EndRecord.size() + LineEnd.size() == CodeTextSize);

// Checks no bounds: the static_assert above is what keeps the last piece inside the array.
void Put(std::array<char, CodeTextSize>& text, std::size_t at, std::string_view piece) {
  piece.copy(text.data() + at, piece.size());
}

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
  // Every line has its fixed place: the whole text is written again.
  auto& text = code.text_;
  Put(text, 0, HeadingWindows1251());
  Put(text, HeadingSize, LineEnd);
  for (unsigned r = 0; r < DataRecordCount; ++r) {
    const std::size_t at = FirstRecordAt + r * RecordStride;
    WriteDataRecord(image, r, std::span<char, DataRecordLength>(&text[at], DataRecordLength));
    Put(text, at + DataRecordLength, LineEnd);
  }
  Put(text, EndRecordAt, EndRecord);
  Put(text, EndRecordAt + EndRecord.size(), LineEnd);
  // Set last, so that a heading that throws leaves a new code empty.
  code.built_ = true;
}

std::vector<std::string> TEepromCode::Lines() const {
  if (!built_) return {};
  std::vector<std::string> lines{std::string(CodeHeading)};
  const std::string_view text(text_.data(), text_.size());
  // Starts past the heading, which is stored in Windows-1251. The text ends with CR LF, so find
  // succeeds for the last line too.
  for (std::size_t at = FirstRecordAt; at < text.size();) {
    const auto end = text.find(LineEnd, at);
    lines.emplace_back(text.substr(at, end - at));
    at = end + LineEnd.size();
  }
  return lines;
}

TEepromCode MakeCode(const TEepromImage& image) {
  TEepromCode code;
  RebuildCode(code, image);
  return code;
}

std::string CodeText(const TEepromCode& code) {
  // Before the first build the array holds 338 zero bytes, which must not pass for a text.
  if (!code.built_) return {};
  return std::string(code.text_.data(), code.text_.size());
}

std::optional<std::string> ToWindows1251(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  if (!AppendWindows1251(out, utf8)) return std::nullopt;
  return out;
}

}  // namespace weektimer
