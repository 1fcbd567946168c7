// Telling a classic mid-range PIC16 file from one for another part.
#include "firmware/part_family.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/support/case_name.h"

namespace weektimer {
namespace {

// The data of a classic file as gpasm writes it: program, configuration
// word, the EEPROM region.
const std::vector<TDataSpan> ClassicData = {{0x0000, 6}, {0x400E, 2}, {0x4200, 16}};

TEepromRegion SoundRegion() { return ImageRegion(BuildEepromImage({})); }

struct TPartCase {
  std::string Name;
  std::vector<TDataSpan> Data;
  std::function<void(TEepromRegion&)> Edit;  // of a sound region
  std::optional<TFileRefusal> Refusal;
};

void PrintTo(const TPartCase& row, std::ostream* out) { *out << row.Name; }

class PartOfTheFile : public ::testing::TestWithParam<TPartCase> {};

TEST_P(PartOfTheFile, IsRefusedUnlessClassic) {
  const auto& row = GetParam();
  auto region = SoundRegion();
  if (row.Edit) row.Edit(region);
  EXPECT_EQ(PartRefusal(row.Data, region), row.Refusal);
}

// `count` high bytes of the region's words, from the first, set to `value`.
std::function<void(TEepromRegion&)> HighBytes(std::size_t count, std::uint8_t value) {
  return [count, value](TEepromRegion& region) {
    for (std::size_t a = 0; a < count; ++a) region.Bytes[2 * a + 1] = value;
  };
}

std::vector<TDataSpan> With(std::vector<TDataSpan> data, TDataSpan more) {
  data.push_back(more);
  return data;
}

INSTANTIATE_TEST_SUITE_P(
    Files, PartOfTheFile,
    ::testing::Values(
        TPartCase{"Classic", ClassicData, {}, std::nullopt},
        TPartCase{"ClassicWithoutTheRegion", {{0, 6}}, [](auto& r) { r = {}; }, std::nullopt},
        TPartCase{"LastClassicByteAt0xFFFF", With(ClassicData, {0xFFF0, 16}), {}, std::nullopt},
        TPartCase{"OneByteAt0x10000",
                  With(ClassicData, {0xFFF0, 17}),
                  {},
                  TFileRefusal{frEnhancedMidRange}},
        TPartCase{"EnhancedConfiguration",
                  With(ClassicData, {0x1000E, 4}),
                  {},
                  TFileRefusal{frEnhancedMidRange}},
        TPartCase{"EnhancedEeprom", {{0, 6}, {0x1E000, 12}}, {}, TFileRefusal{frEnhancedMidRange}},
        TPartCase{"EnhancedIdLocationsOnly",
                  {{0, 6}, {0x10000, 8}},
                  {},
                  TFileRefusal{frEnhancedMidRange}},
        TPartCase{"LastByteOfTheEnhancedSpace",
                  {{0, 6}, {0x1FFF0, 16}},
                  {},
                  TFileRefusal{frEnhancedMidRange}},
        TPartCase{"FirstByteAboveTheEnhancedSpace",
                  {{0, 6}, {0x30000, 4}, {0x20000, 1}},
                  {},
                  TFileRefusal{frAboveClassic, 0x20000}},
        TPartCase{"AboveTheClassicRangeFromARecordsMiddle",
                  With(ClassicData, {0x1FFFFE, 4}),
                  {},
                  TFileRefusal{frAboveClassic, 0x1FFFFE}},
        TPartCase{"Pic18Configuration",
                  {{0, 6}, {0x300001, 3}, {0x300005, 2}},
                  {},
                  TFileRefusal{frPic18, 0x300001}},
        TPartCase{"Pic18EepromAfterProgramAbove0x10000",
                  {{0, 6}, {0x1FFF0, 16}, {0xF00000, 4}},
                  {},
                  TFileRefusal{frPic18, 0xF00000}},
        TPartCase{"Pic18ConfigurationBeforeItsEeprom",
                  {{0xF00000, 4}, {0x300008, 6}},
                  {},
                  TFileRefusal{frPic18, 0x300008}},
        TPartCase{"Pic18LastEepromByte", {{0xF003FF, 1}}, {}, TFileRefusal{frPic18, 0xF003FF}},
        TPartCase{
            "PastThePic18Eeprom", {{0xF00400, 1}}, {}, TFileRefusal{frAboveClassic, 0xF00400}},
        // PIC18 words at 0x4200 have high bytes no 14-bit word has, as a
        // split-byte half does; the configuration tells them apart.
        TPartCase{"Pic18ProgramInTheRegion",
                  {{0, 6}, {0x4200, 8}, {0x300001, 3}},
                  HighBytes(4, 0x6E),
                  TFileRefusal{frPic18, 0x300001}},
        // A 16K-word enhanced part without configuration or EEPROM: only
        // its program words in the region show it.
        TPartCase{"ProgramWordsInTheRegion",
                  {{0, 6}, {0x41E0, 0xC8}},
                  HighBytes(48, 0x30),
                  TFileRefusal{frProgramWords, 0x4201}},
        TPartCase{"TwoOddHighBytes", ClassicData,
                  [](auto& r) {
                    r.Bytes[2 * 5 + 1] = 0x12;
                    r.Bytes[2 * 9 + 1] = 0x01;
                  },
                  TFileRefusal{frProgramWords, 0x420B}},
        // 0x3F is the highest byte of a 14-bit word, 0x40 none has.
        TPartCase{"HighBytesOfTheHighestWords", ClassicData, HighBytes(2, 0x3F),
                  TFileRefusal{frProgramWords, 0x4201}},
        TPartCase{"HighBytesAboveAnyWord", ClassicData, HighBytes(2, 0x40),
                  TFileRefusal{frSplitBytes}},
        TPartCase{"OneOddPadByteIsAWarningOnly", ClassicData, HighBytes(1, 0x3F), std::nullopt},
        TPartCase{"OneHighPadByteIsAWarningOnly", ClassicData, HighBytes(1, 0xC2), std::nullopt},
        TPartCase{"HalfOfTheConfigurationWord",
                  {{0, 3}, {0x400E, 1}, {0x4200, 8}},
                  {},
                  TFileRefusal{frSplitBytes}},
        // The low-byte half: neighbouring EEPROM bytes, no pad bytes between.
        TPartCase{"EepromBytesSideBySide",
                  {{0, 3}, {0x4200, 8}},
                  HighBytes(2, 0xC2),
                  TFileRefusal{frSplitBytes}}),
    testing::CaseName);

TEST(SplitByteFileName, IsGpasmsNameForEitherHalfInAnyCase) {
  EXPECT_TRUE(SplitByteFileName("timer.hxl"));
  EXPECT_TRUE(SplitByteFileName("/home/me/TIMER.HXH"));
  EXPECT_FALSE(SplitByteFileName("timer.hex"));
  EXPECT_FALSE(SplitByteFileName("timer.hxl.hex"));
  EXPECT_FALSE(SplitByteFileName("hxl"));
  EXPECT_FALSE(SplitByteFileName("-"));
}

}  // namespace
}  // namespace weektimer
