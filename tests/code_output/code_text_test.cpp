/*
 * Checks how timer settings become the bytes of the EEPROM code text. BuildEepromImage turns
 * settings into an image, MakeCode or RebuildCode turns the image into a list of lines, and
 * CodeText makes of that list the text compared here. ToWindows1251, which recodes UTF-8 text, is
 * tested by itself.
 */
#include "code_output/code_text.h"

#include <gtest/gtest.h>

#include "tests/support/default_code.h"

namespace weektimer {
namespace {

// The default code text as it must stand in the file: Windows-1251 heading,

TEST(CodeText, DefaultsByteForByte) {
  const auto text = CodeText(MakeCode(BuildEepromImage({})));
  EXPECT_EQ(text.size(), CodeTextSize);
  EXPECT_EQ(text, testing::DefaultCodeBytes);
}

TEST(CodeText, EightLinesEachEndingInCrLfAndNothingElse) {
  TTimerSettings settings;
  settings.Intervals[0] = {7, 30, 8, 15, {true, false, false, false, false, false, true}};
  settings.Start = {23, 59, 6};
  settings.Correction = {999};
  const auto text = CodeText(MakeCode(BuildEepromImage(settings)));
  EXPECT_EQ(text.size(), CodeTextSize);
  std::size_t pairs = 0, lone = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Stepping over the LF of a pair keeps it from being counted again as a lone one.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
      ++pairs, ++i;
    else if (text[i] == '\r' || text[i] == '\n')
      ++lone;
  }
  EXPECT_EQ(pairs, 8u);
  EXPECT_EQ(lone, 0u);
  EXPECT_TRUE(text.ends_with(":00000001FF\r\n"));
  // 23:59 is minute 1439 = 0x059F, and correction 999 is kept as 0x8000 - 999 = 0x7C19. Both stand
  // high byte first, with a zero after each byte.
  EXPECT_NE(text.find(":10425000060005009F007C001900FF00FF00FF0022\r\n"), std::string::npos)
      << "record 5 of weekday 6, 23:59, correction 999";
}

TEST(RebuildCode, ReplacesTheWholeListEveryTime) {
  TEepromCode code;
  EXPECT_TRUE(code.Empty());
  EXPECT_EQ(CodeText(code), "");
  const auto image = BuildEepromImage({});
  RebuildCode(code, image);
  const auto first = CodeText(code);
  RebuildCode(code, image);
  EXPECT_EQ(code.Lines.size(), 8u);
  EXPECT_EQ(CodeText(code), first);
  TTimerSettings other;
  other.Correction = {1};
  RebuildCode(code, BuildEepromImage(other));
  EXPECT_EQ(code.Lines.size(), 8u);
  // Index 6 is record 5, as the heading takes index 0. Correction 1 gives 0x8000 - 1 = 0x7FFF.
  EXPECT_EQ(code.Lines[6], ":104250000000000000007F00FF00FF00FF00FF00E3");
  EXPECT_EQ(code.Lines[0], CodeHeading);
}

TEST(ToWindows1251, RussianLettersAndAsciiOnly) {
  EXPECT_EQ(ToWindows1251("Aa1 :"), "Aa1 :");
  EXPECT_EQ(ToWindows1251("АЯая"), "\xC0\xDF\xE0\xFF");
  EXPECT_EQ(ToWindows1251("Ёё"), "\xA8\xB8");
  // The euro sign has a byte in Windows-1251 and is refused all the same.
  EXPECT_FALSE(ToWindows1251("€"));         // not a Russian letter
  EXPECT_FALSE(ToWindows1251("Џ"));         // just before А
  EXPECT_FALSE(ToWindows1251("ѐ"));         // just after я
  EXPECT_FALSE(ToWindows1251("\xD0"));      // cut sequence
  EXPECT_FALSE(ToWindows1251("\xD0\x41"));  // bad continuation byte
}

}  // namespace
}  // namespace weektimer
