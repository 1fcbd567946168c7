// Patching firmware files: the region gets the new image, the rest stays.
#include "firmware/firmware_patch.h"

#include <gtest/gtest.h>

#include <cctype>

#include "code_output/code_text.h"
#include "firmware/eeprom_decode.h"
#include "firmware/hex_reader.h"
#include "tests/firmware/firmware_variants.h"
#include "tests/firmware/outside_region.h"
#include "tests/firmware/test_support.h"
#include "tests/support/case_name.h"

namespace weektimer {
namespace {

using test::FirmwareVariants;
using test::TFirmwareVariant;

bool HoldsRegionBytes(const THexLine& line) {
  if (!line.Record || line.Record->Type != rtData) return false;
  for (std::size_t i = 0; i < line.Record->Data.size(); ++i)
    if (InEepromRegion(line.Record->ByteAddress(i))) return true;
  return false;
}

bool InLetterCase(std::string_view text, TLetterCase letterCase) {
  for (char c : text)
    if (std::isalpha(static_cast<unsigned char>(c)) &&
        (letterCase == lcLower ? std::isupper(static_cast<unsigned char>(c))
                               : std::islower(static_cast<unsigned char>(c))))
      return false;
  return true;
}

class FirmwarePatch : public ::testing::TestWithParam<TFirmwareVariant> {
 protected:
  void SetUp() override {
    input_ = test::FixtureBytes(GetParam().File);
    file_ = ReadHexFile(input_);
  }
  std::string input_;
  THexFile file_;
};

TEST_P(FirmwarePatch, TheRegionHoldsTheNewSettings) {
  const auto patch = PatchFirmware(file_, BuildEepromImage(test::NewSettings()));
  const auto decode = DecodeEepromRegion(ReadEepromRegion(ReadHexFile(patch.Text)));
  EXPECT_TRUE(decode.Findings.empty());
  ASSERT_TRUE(decode.Settings);
  EXPECT_EQ(*decode.Settings, test::NewSettings());
  EXPECT_EQ(ReadEepromRegion(ReadHexFile(patch.Text)),
            ImageRegion(BuildEepromImage(test::NewSettings())));
}

TEST_P(FirmwarePatch, EveryOtherByteAndLineStaysAsItWas) {
  const auto& row = GetParam();
  const auto patch = PatchFirmware(file_, BuildEepromImage(test::NewSettings()));
  EXPECT_EQ(patch.RewrittenLines, row.RewrittenLines);
  EXPECT_EQ(patch.AddedRecords, row.AddedRecords);
  const auto out = ReadHexFile(patch.Text);
  EXPECT_EQ(test::BytesOutsideRegion(out), test::BytesOutsideRegion(file_));

  // Walk both files: each line of the input has its counterpart in order;
  // whatever lies between is new.
  const auto ending = file_.Line(0).Ending;
  std::size_t j = 0, dataAdded = 0, baseAdded = 0;
  for (std::size_t i = 0; i < file_.LineCount(); ++i) {
    const auto before = file_.Line(i);
    const bool region = HoldsRegionBytes(before);
    auto matches = [&](const THexLine& after) {
      if (!region) return after.Text == before.Text && after.Ending == before.Ending;
      return after.Record && after.Record->Type == rtData &&
             after.Record->Offset == before.Record->Offset &&
             after.Record->Data.size() == before.Record->Data.size() &&
             after.Text.size() == before.Text.size() && after.Ending == before.Ending;
    };
    for (; j < out.LineCount() && !matches(out.Line(j)); ++j) {
      const auto added = out.Line(j);
      ASSERT_TRUE(added.Record) << "line " << out.LineNumber(j) << ": " << added.Text;
      EXPECT_EQ(added.Ending, ending) << "line " << out.LineNumber(j);
      EXPECT_TRUE(InLetterCase(added.Text, file_.LetterCase())) << added.Text;
      if (added.Record->Type == rtData) {
        ++dataAdded;
        EXPECT_EQ(added.Record->Base, 0u) << "line " << out.LineNumber(j);
        EXPECT_LE(added.Record->Data.size(), 16u);
      } else {
        ++baseAdded;
        EXPECT_TRUE(added.Record->Type == rtExtendedLinear ||
                    added.Record->Type == rtExtendedSegment);
      }
    }
    ASSERT_LT(j, out.LineCount()) << "no counterpart of line " << file_.LineNumber(i);
    if (region) {
      EXPECT_TRUE(InLetterCase(out.Line(j).Text, file_.LetterCase())) << out.Line(j).Text;
    }
    ++j;
  }
  EXPECT_EQ(j, out.LineCount());
  EXPECT_EQ(dataAdded, row.AddedRecords);
  EXPECT_EQ(baseAdded, row.BaseRecords);
}

TEST_P(FirmwarePatch, TheSettingsAlreadyThereLeaveTheFileAsItWas) {
  const auto image = BuildEepromImage(test::OldSettings());
  const auto patch = PatchFirmware(file_, image);
  EXPECT_EQ(patch.RewrittenLines, 0u);
  if (GetParam().AddedRecords == 0) {
    EXPECT_EQ(patch.Text, input_);
  }
  // Patching its own output again changes nothing at all.
  EXPECT_EQ(PatchFirmware(ReadHexFile(patch.Text), image).Text, patch.Text);
}

INSTANTIATE_TEST_SUITE_P(Variants, FirmwarePatch, ::testing::ValuesIn(FirmwareVariants()),
                         testing::CaseName);

TEST(FirmwarePatchShape, ANewRowFollowsTheRecordBelowIt) {
  const auto input = test::FixtureBytes("partly_missing.hex");
  const auto image = BuildEepromImage(test::OldSettings());
  const auto text = PatchFirmware(ReadHexFile(input), image).Text;
  const auto code = MakeCode(image).Lines();
  const auto row1 = text.find(":1042100005000A0001005900000000000000000035\r\n");
  ASSERT_NE(row1, std::string::npos);
  EXPECT_EQ(text.substr(row1 + 45, 45), code[3] + "\r\n");
}

TEST(FirmwarePatchShape, AWhollyMissingRegionGetsTheSixRecordsOfTheCodeText) {
  const auto input = test::FixtureBytes("wholly_missing.hex");
  const auto image = BuildEepromImage(test::NewSettings());
  const auto patch = PatchFirmware(ReadHexFile(input), image);
  const auto code = MakeCode(image).Lines();
  std::string expected = input.substr(0, input.rfind(":00000001FF"));
  for (std::size_t r = 1; r <= 6; ++r) expected += code[r] + "\r\n";
  expected += ":00000001FF\r\n";
  EXPECT_EQ(patch.Text, expected);
}

// New records that go before the first line must not push a byte order mark
// into the middle of the file, where no reader accepts it.
TEST(FirmwarePatchShape, AByteOrderMarkStaysAtTheStartOfTheFile) {
  const auto image = BuildEepromImage(test::NewSettings());
  const auto code = MakeCode(image).Lines();
  for (const std::string body :
       {":00000001FF", ":105000000102030405060708090A0B0C0D0E0F1018\n:00000001FF\n"}) {
    SCOPED_TRACE(body);
    const auto text = PatchFirmware(ReadHexFile(std::string(ByteOrderMark) + body), image).Text;
    EXPECT_TRUE(text.starts_with(std::string(ByteOrderMark) + code[1]));
    EXPECT_EQ(text.find(ByteOrderMark, 1), std::string::npos);
    EXPECT_EQ(ReadEepromRegion(ReadHexFile(text)), ImageRegion(image));
  }
}

TEST(FirmwarePatchShape, ARewrittenRecordKeepsItsBlanksAndEnding) {
  const std::string input = "  :10420000010068000100A4000000000000000000A0 \n:00000001FF";
  TTimerSettings settings = test::OldSettings();
  settings.Intervals[0].OnMinute = 1;  // 06:01: byte 0x4202 becomes 0x69
  const auto patch = PatchFirmware(ReadHexFile(input), BuildEepromImage(settings));
  EXPECT_EQ(patch.Text.substr(0, 47), "  :10420000010069000100A40000000000000000009F \n");
  EXPECT_EQ(patch.Text.substr(47, 6), ":10421");  // the rest of the region, before the end
  EXPECT_TRUE(patch.Text.ends_with("\n:00000001FF"));
}

TEST(FirmwarePatchShape, BlankLinesAroundARewrittenRecordStay) {
  const std::string input =
      "\n \r\n:10420000010068000100A4000000000000000000A0\r\n\n\t\r\r\n:00000001FF\r\n\n";
  TTimerSettings settings = test::OldSettings();
  settings.Intervals[0].OnMinute = 1;  // 06:01: byte 0x4202 becomes 0x69
  const auto text = PatchFirmware(ReadHexFile(input), BuildEepromImage(settings)).Text;
  const auto code = MakeCode(BuildEepromImage(settings)).Lines();
  // The rest of the region goes in before the end record, after the blank
  // lines that follow the record below it, ending as the first line does.
  std::string rest;
  for (std::size_t r = 2; r <= 6; ++r) rest += code[r] + "\n";
  EXPECT_EQ(text, "\n \r\n:10420000010069000100A40000000000000000009F\r\n\n\t\r\r\n" + rest +
                      ":00000001FF\r\n\n");
}

}  // namespace
}  // namespace weektimer
