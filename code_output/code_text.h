// The EEPROM code text: a heading that names the firmware file, the six data
// records and the end record. As bytes, every line ends with CR LF and the
// heading is in Windows-1251: 338 bytes in all.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/eeprom_image.h"

namespace weektimer {

// The heading line (UTF-8 here; Windows-1251 in the text form).
constexpr std::string_view CodeHeading = "Замените эти строки в файле прошивки Zarvelo_firmware";

// The heading as the code file holds it, in Windows-1251.
std::string_view HeadingWindows1251();

// The name the save dialog offers for the code file.
constexpr std::string_view DefaultCodeFileName = "Config_EEPROM_week_8.txt";

constexpr int CodeLineCount = 8;
constexpr std::size_t CodeTextSize = 338;

// The code: no lines until the first rebuild, eight after, without their
// line ends: the heading (in UTF-8), the six data records and the end record.
struct TEepromCode {
  std::vector<std::string> Lines;
  bool Empty() const { return Lines.empty(); }
};

// Replaces the whole code with the heading, the six records and the end record.
void RebuildCode(TEepromCode& code, const TEepromImage& image);

// The code of an image, freshly built.
TEepromCode MakeCode(const TEepromImage& image);

// The bytes that go into the code file: each line in Windows-1251 followed by
// CR LF. Empty for an empty code.
std::string CodeText(const TEepromCode& code);

// UTF-8 text in Windows-1251: ASCII and the Russian letters (with Ё and ё).
// Nothing when the text holds anything else or is not valid UTF-8.
std::optional<std::string> ToWindows1251(std::string_view utf8);

}  // namespace weektimer
