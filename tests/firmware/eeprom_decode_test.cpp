// Reading the settings back out of the EEPROM region, and what is wrong in it.
#include "firmware/eeprom_decode.h"

#include <gtest/gtest.h>

#include "code_output/code_text.h"
#include "firmware/firmware_decode.h"
#include "firmware/hex_reader.h"
#include "tests/support/case_name.h"

namespace weektimer {
namespace {

// Settings are turned into an EEPROM image, then into a region, and decoded again; the tests
// compare what comes back and which findings are named. These sample settings are the common
// starting point, and a table of cases changes or removes one byte of their region at a time. The
// values sit at edges on purpose: interval 8 ends at midnight, the start weekday is 6 and the
// correction is -99, the lowest step. The last test reads whole code files and looks at the line
// warnings too.
TTimerSettings SomeSettings() {
  TTimerSettings settings;
  settings.Intervals[0] = {7, 30, 8, 15, {true, true, true, true, true, false, false}};
  settings.Intervals[7] = {23, 59, 0, 0, {false, false, false, false, false, false, true}};
  settings.Start = {6, 5, 6};
  settings.Correction = {-99};
  return settings;
}

TEST(EepromDecode, GivesBackTheSettingsOfASoundImage) {
  const auto decode = DecodeEepromRegion(ImageRegion(BuildEepromImage(SomeSettings())));
  EXPECT_TRUE(decode.Findings.empty());
  ASSERT_TRUE(decode.Settings);
  EXPECT_EQ(*decode.Settings, SomeSettings());
}

TEST(EepromDecode, AnEmptyRegionIsOneError) {
  // With no byte at all the decoder gives one finding for the whole region, not one for each item.
  const auto decode = DecodeEepromRegion(TEepromRegion{});
  EXPECT_FALSE(decode.Settings);
  ASSERT_EQ(decode.Findings.size(), 1u);
  EXPECT_EQ(decode.Findings[0].Severity, fsError);
}

struct TFindingCase {
  std::string Name;
  unsigned Offset;                    // in the region: HEX address - 0x4200
  std::optional<std::uint8_t> Value;  // nothing: the byte is missing
  TFindingSeverity Severity;
  std::string Message;
  unsigned Address;  // HEX address the finding names
};

void PrintTo(const TFindingCase& row, std::ostream* out) { *out << row.Name; }

class EepromDecodeFinds : public ::testing::TestWithParam<TFindingCase> {};

TEST_P(EepromDecodeFinds, TheAddressTheItemAndTheValue) {
  const auto& row = GetParam();
  auto region = ImageRegion(BuildEepromImage(SomeSettings()));
  // The region is sound before this line, so the one finding expected below can only come from
  // this byte.
  region.Bytes[row.Offset] = row.Value;
  const auto decode = DecodeEepromRegion(region);
  ASSERT_EQ(decode.Findings.size(), 1u);
  const auto& finding = decode.Findings[0];
  EXPECT_EQ(finding.Severity, row.Severity);
  EXPECT_EQ(finding.Message, row.Message);
  EXPECT_EQ(finding.Address, row.Address);
  // A warning leaves the settings readable, while one error withholds them all.
  EXPECT_EQ(decode.Settings.has_value(), row.Severity == fsWarning);
}

// Each item takes one byte per EEPROM word, high byte first, and a word is two HEX addresses,
// hence 2 * word; the odd address is the pad byte. A value out of range is named at its item's
// first byte: changing word 0x2C still reports 0x4256. A missing byte is named at its own address,
// as 0x4212 for word 0x09. The correction word is 0x8000 minus the steps, so -99 gives 0x8063 and
// 0x8064 is one step too far.
INSTANTIATE_TEST_SUITE_P(
    Region, EepromDecodeFinds,
    ::testing::Values(
        TFindingCase{"OnTimeAboveADay", 2 * 0x08, 0x06, fsError,
                     "interval 3 on time 0x0600 is above 1439 minutes (23:59)", 0x4210},
        TFindingCase{"OffTimeHighByte", 2 * 0x02, 0x05, fsError,
                     "interval 1 off time 0x05EF is above 1439 minutes (23:59)", 0x4204},
        TFindingCase{"DayMaskBit7", 2 * 0x22, 0x80, fsError,
                     "interval 3 days 0x80 is above 0x7F (bit 7 set)", 0x4244},
        TFindingCase{"StartWeekday7", 2 * 0x28, 0x07, fsError,
                     "start weekday 0x07 is above 6 (Sunday)", 0x4250},
        TFindingCase{"StartTime", 2 * 0x29, 0x06, fsError,
                     "start time 0x066D is above 1439 minutes (23:59)", 0x4252},
        TFindingCase{"CorrectionWordTooHigh", 2 * 0x2C, 0x64, fsError,
                     "correction word 0x8064 is out of range 0x7C19..0x8063 (999..-99 steps)",
                     0x4256},
        TFindingCase{"CorrectionWordTooLow", 2 * 0x2B, 0x7B, fsError,
                     "correction word 0x7B63 is out of range 0x7C19..0x8063 (999..-99 steps)",
                     0x4256},
        TFindingCase{"MissingOnTimeLowByte", 2 * 0x09, std::nullopt, fsError,
                     "interval 3 on time: the file holds no byte here", 0x4212},
        TFindingCase{"MissingWeekday", 2 * 0x28, std::nullopt, fsError,
                     "start weekday: the file holds no byte here", 0x4250},
        TFindingCase{"MissingFiller", 2 * 0x2F, std::nullopt, fsError,
                     "filler: the file holds no byte here", 0x425E},
        TFindingCase{"OddFiller", 2 * 0x2E, 0x00, fsWarning, "filler byte 0x00, expected 0xFF",
                     0x425C},
        TFindingCase{"OddPadByte", 2 * 0x05 + 1, 0x12, fsWarning, "pad byte 0x12, expected 0x00",
                     0x420B},
        TFindingCase{"MissingPadByte", 2 * 0x2F + 1, std::nullopt, fsWarning,
                     "pad byte: the file holds no byte here", 0x425F}),
    testing::CaseName);

// The upper bounds are inclusive: 23:59 is 1439 minutes, seven days make the mask 0x7F, and 999
// steps give the word 0x7C19.
TEST(EepromDecode, TheLargestValuesTheFirmwareTakesAreNoFinding) {
  TTimerSettings settings;
  for (auto& interval : settings.Intervals)
    interval = {23, 59, 23, 59, {true, true, true, true, true, true, true}};
  settings.Start = {23, 59, 6};
  settings.Correction = {999};
  const auto decode = DecodeEepromRegion(ImageRegion(BuildEepromImage(settings)));
  EXPECT_TRUE(decode.Findings.empty());
  ASSERT_TRUE(decode.Settings);
  EXPECT_EQ(*decode.Settings, settings);
}

// Lines PIC tools refuse are warnings here; the heading of a saved code
// file, where the calculator put it, is not.
TEST(FirmwareDecode, WarnsOfLinesThatAreNoRecordsButTheCodeFilesHeading) {
  const auto code = CodeText(MakeCode(BuildEepromImage(SomeSettings())));
  const auto saved = DecodeFirmwareFile(ReadHexFile(code), HeadingWindows1251());
  EXPECT_TRUE(saved.Lines.empty());
  ASSERT_TRUE(saved.Region.Settings);

  // The text before the first colon is the heading line.
  const auto firstRecord = code.find(':');
  // A record now comes before the heading, so the heading is no longer at the top and earns a
  // warning. A record of 16 bytes is 43 characters, 45 with its line end, so the cut falls between
  // two records. The lines become: 1 record, 2 heading, 3 record behind two blanks, 4 empty, 5
  // note.
  const std::string pasted = ":0100000055AA\r\n" + code.substr(0, firstRecord) + "  " +
                             code.substr(firstRecord, 45) + "\r\n; note\r\n" +
                             code.substr(firstRecord + 45);
  const auto decode = DecodeFirmwareFile(ReadHexFile(pasted), HeadingWindows1251());
  ASSERT_EQ(decode.Lines.size(), 3u);
  EXPECT_EQ(decode.Lines[0].Line, 2u);
  EXPECT_EQ(decode.Lines[0].Kind, lkTextLine);
  EXPECT_EQ(decode.Lines[1].Line, 3u);
  EXPECT_EQ(decode.Lines[1].Kind, lkBlanksAround);
  EXPECT_EQ(decode.Lines[2].Line, 5u);  // after a blank line, which is none
  EXPECT_EQ(decode.Lines[2].Kind, lkTextLine);
  // An optional without a value never equals settings, so this also fails when nothing was
  // decoded.
  EXPECT_EQ(decode.Region.Settings, SomeSettings());
}

}  // namespace
}  // namespace weektimer
