// Reading the settings back out of the EEPROM region, and what is wrong in it.
#include "firmware/eeprom_decode.h"

#include <gtest/gtest.h>

#include "code_output/code_text.h"
#include "firmware/firmware_decode.h"
#include "firmware/hex_reader.h"
#include "tests/firmware/region_findings.h"
#include "tests/support/case_name.h"

namespace weektimer {
namespace {

using test::SomeSettings;
using test::TFindingCase;

// Input comes from the project's own encoder, so a layout change made to the encoder or the
// decoder alone shows up here.
TEST(EepromDecode, GivesBackTheSettingsOfASoundImage) {
  const auto decode = DecodeEepromRegion(ImageRegion(BuildEepromImage(SomeSettings())));
  EXPECT_TRUE(decode.Findings.empty());
  ASSERT_TRUE(decode.Settings);
  EXPECT_EQ(*decode.Settings, SomeSettings());
}

TEST(EepromDecode, AnEmptyRegionIsOneError) {
  const auto decode = DecodeEepromRegion(TEepromRegion{});
  // The whole region missing gives one finding, not one for each item, and as an error it leaves
  // no settings.
  EXPECT_FALSE(decode.Settings);
  ASSERT_EQ(decode.Findings.size(), 1u);
  EXPECT_EQ(decode.Findings[0].Severity, fsError);
}

class EepromDecodeFinds : public ::testing::TestWithParam<TFindingCase> {};

TEST_P(EepromDecodeFinds, TheAddressTheItemAndTheValue) {
  const auto& row = GetParam();
  auto region = ImageRegion(BuildEepromImage(SomeSettings()));
  // One byte of a good image is overwritten, so the row's finding must stand alone; a value that
  // upset a second item as well would fail the count below.
  region.Bytes[row.Offset] = row.Value;
  const auto decode = DecodeEepromRegion(region);
  ASSERT_EQ(decode.Findings.size(), 1u);
  const auto& finding = decode.Findings[0];
  EXPECT_EQ(finding.Severity, row.Severity);
  EXPECT_EQ(finding.Address, row.Address);
  // An error withholds the settings and a warning lets them through, so has_value() must agree
  // with the severity in both directions.
  EXPECT_EQ(decode.Settings.has_value(), row.Severity == fsWarning);
}

INSTANTIATE_TEST_SUITE_P(Region, EepromDecodeFinds, ::testing::ValuesIn(test::FindingCases()),
                         testing::CaseName);

TEST(EepromDecode, TheLargestValuesTheFirmwareTakesAreNoFinding) {
  TTimerSettings settings;
  // 23:59 is minute 1439, the last one the decoder takes; weekday 6 ends the range 0..6 and 999 is
  // the upper end of the correction.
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

  const auto firstRecord = code.find(':');
  const std::string pasted = ":0100000055AA\r\n" + code.substr(0, firstRecord) + "  " +
                             code.substr(firstRecord, 45) + "\r\n; note\r\n" +
                             code.substr(firstRecord + 45);
  const auto decode = DecodeFirmwareFile(ReadHexFile(pasted), HeadingWindows1251());
  ASSERT_EQ(decode.Lines.size(), 4u);
  EXPECT_EQ(decode.Lines[0].Line, 2u);
  EXPECT_EQ(decode.Lines[0].Kind, lkTextLine);
  EXPECT_EQ(decode.Lines[1].Line, 3u);
  EXPECT_EQ(decode.Lines[1].Kind, lkBlanksAround);
  EXPECT_EQ(decode.Lines[2].Line, 4u);  // where gpsim stops reading
  EXPECT_EQ(decode.Lines[2].Kind, lkBlankLine);
  EXPECT_EQ(decode.Lines[3].Line, 5u);
  EXPECT_EQ(decode.Lines[3].Kind, lkTextLine);
  // Compared as an optional, so absent settings fail too: these lines cost warnings, not the
  // settings.
  EXPECT_EQ(decode.Region.Settings, SomeSettings());
}

}  // namespace
}  // namespace weektimer
