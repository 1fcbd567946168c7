// Patching firmware files: the region gets the new image, the rest stays.
#include "firmware/firmware_patch.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>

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

// Whether the record's edges that lie in the region are even addresses.
bool WholeWordsInRegion(const THexRecord& record) {
  const auto first = record.ByteAddress(0);
  const auto end = first + record.Data.size();
  return !(InEepromRegion(first) && first % 2 != 0) && !(InEepromRegion(end) && end % 2 != 0);
}

// The text without its lines that hold no record, as a patch that leaves
// them out writes it.
std::string WithoutTextLines(const std::string& text) {
  const auto file = ReadHexFile(text);
  std::string kept;
  for (const auto& line : file.Lines())
    if (line.HasRecord()) kept += line.WithEnding();
  return kept;
}

class FirmwarePatch : public ::testing::TestWithParam<TFirmwareVariant> {
 protected:
  void SetUp() override {
    input_ = test::FixtureBytes(GetParam().File);
    file_ = ReadHexFile(input_);
  }
  // The saved code file's heading is left out; the firmware files have none.
  TFirmwarePatch Patch(const TTimerSettings& settings) {
    return PatchFirmware(file_, BuildEepromImage(settings), tlDrop);
  }
  std::string input_;
  THexFile file_;
};

TEST_P(FirmwarePatch, TheRegionHoldsTheNewSettings) {
  const auto patch = Patch(test::NewSettings());
  const auto decode = DecodeEepromRegion(ReadEepromRegion(ReadHexFile(patch.Text())));
  EXPECT_TRUE(decode.Findings.empty());
  ASSERT_TRUE(decode.Settings);
  EXPECT_EQ(*decode.Settings, test::NewSettings());
  EXPECT_EQ(ReadEepromRegion(ReadHexFile(patch.Text())),
            ImageRegion(BuildEepromImage(test::NewSettings())));
}

TEST_P(FirmwarePatch, EveryOtherByteAndLineStaysAsItWas) {
  const auto& row = GetParam();
  const auto patch = Patch(test::NewSettings());
  EXPECT_EQ(patch.RewrittenLines, row.RewrittenLines);
  EXPECT_EQ(patch.AddedRecords, row.AddedRecords);
  const auto text = patch.Text();
  const auto out = ReadHexFile(text);
  EXPECT_EQ(test::BytesOutsideRegion(out), test::BytesOutsideRegion(file_));

  // Walk both files: each line of the input has its counterpart in order;
  // whatever lies between is new.
  const auto ending = file_.Lines()[0].Ending();
  std::size_t j = 0, dataAdded = 0, baseAdded = 0;
  for (const auto& before : file_.Lines()) {
    if (!before.HasRecord()) continue;  // left out
    const bool region = HoldsRegionBytes(before);
    // A region record keeps its place; at an odd edge in the region it may
    // give or take one byte.
    auto matches = [&](const THexLine& after) {
      if (!region) return after.Text == before.Text && after.Ending() == before.Ending();
      if (!after.Record || after.Record->Type != rtData || after.Ending() != before.Ending())
        return false;
      const auto beginBefore = before.Record->ByteAddress(0);
      const auto beginAfter = after.Record->ByteAddress(0);
      const auto endBefore = beginBefore + before.Record->Data.size();
      const auto endAfter = beginAfter + after.Record->Data.size();
      auto near = [](std::uint64_t a, std::uint64_t b) {
        return a == b || a + 1 == b || b + 1 == a;
      };
      return near(beginBefore, beginAfter) && near(endBefore, endAfter);
    };
    for (; j < out.Lines().size() && !matches(out.Lines()[j]); ++j) {
      const auto added = out.Lines()[j];
      ASSERT_TRUE(added.Record) << "line " << out.Lines()[j].Number << ": " << added.Text;
      EXPECT_EQ(added.Ending(), ending) << "line " << out.Lines()[j].Number;
      EXPECT_TRUE(InLetterCase(added.Text, file_.LetterCase())) << added.Text;
      if (added.Record->Type == rtData) {
        ++dataAdded;
        EXPECT_EQ(added.Record->Base, 0u) << "line " << out.Lines()[j].Number;
        EXPECT_LE(added.Record->Data.size(), 16u);
        EXPECT_TRUE(WholeWordsInRegion(*added.Record)) << added.Text;
      } else {
        ++baseAdded;
        EXPECT_TRUE(added.Record->Type == rtExtendedLinear ||
                    added.Record->Type == rtExtendedSegment);
      }
    }
    ASSERT_LT(j, out.Lines().size()) << "no counterpart of line " << before.Number;
    if (region) {
      EXPECT_TRUE(InLetterCase(out.Lines()[j].Text, file_.LetterCase())) << out.Lines()[j].Text;
      EXPECT_TRUE(WholeWordsInRegion(*out.Lines()[j].Record)) << out.Lines()[j].Text;
    }
    ++j;
  }
  EXPECT_EQ(j, out.Lines().size());
  EXPECT_EQ(dataAdded, row.AddedRecords);
  EXPECT_EQ(baseAdded, row.BaseRecords);
}

TEST_P(FirmwarePatch, TheSettingsAlreadyThereLeaveTheFileAsItWas) {
  const auto image = BuildEepromImage(test::OldSettings());
  const auto patch = Patch(test::OldSettings());
  EXPECT_EQ(patch.RewrittenLines, 0u);
  EXPECT_EQ(patch.RegionUnchanged(), GetParam().AddedRecords == 0);
  if (GetParam().AddedRecords == 0) {
    EXPECT_EQ(patch.Text(), WithoutTextLines(input_));
  }
  // Patching its own output again changes nothing at all.
  EXPECT_EQ(PatchFirmware(ReadHexFile(patch.Text()), image).Text(), patch.Text());
}

INSTANTIATE_TEST_SUITE_P(Variants, FirmwarePatch, ::testing::ValuesIn(FirmwareVariants()),
                         testing::CaseName);

TEST(FirmwarePatchShape, ANewRowFollowsTheRecordBelowIt) {
  const auto input = test::FixtureBytes("partly_missing.hex");
  const auto image = BuildEepromImage(test::OldSettings());
  const auto text = PatchFirmware(ReadHexFile(input), image).Text();
  const auto code = MakeCode(image).Lines;
  const auto row1 = text.find(":1042100005000A0001005900000000000000000035\r\n");
  ASSERT_NE(row1, std::string::npos);
  EXPECT_EQ(text.substr(row1 + 45, 45), code[3] + "\r\n");
}

TEST(FirmwarePatchShape, AWhollyMissingRegionGetsTheSixRecordsOfTheCodeText) {
  const auto input = test::FixtureBytes("wholly_missing.hex");
  const auto image = BuildEepromImage(test::NewSettings());
  const auto patch = PatchFirmware(ReadHexFile(input), image);
  const auto code = MakeCode(image).Lines;
  std::string expected = input.substr(0, input.rfind(":00000001FF"));
  for (std::size_t r = 1; r <= 6; ++r) expected += code[r] + "\r\n";
  expected += ":00000001FF\r\n";
  EXPECT_EQ(patch.Text(), expected);
}

// PIC loaders do not read a byte order mark: the patch refuses it, or
// leaves it out on request, also where new records go before the first line.
TEST(FirmwarePatchShape, AByteOrderMarkIsRefusedOrLeftOut) {
  const auto image = BuildEepromImage(test::NewSettings());
  const auto code = MakeCode(image).Lines;
  for (const std::string body :
       {":00000001FF", ":105000000102030405060708090A0B0C0D0E0F1018\n:00000001FF\n"}) {
    SCOPED_TRACE(body);
    const auto text = std::string(ByteOrderMark) + body;
    const auto file = ReadHexFile(text);
    try {
      PatchFirmware(file, image);
      ADD_FAILURE() << "the byte order mark was taken";
    } catch (const TFileRefusalError& error) {
      EXPECT_EQ(error.Refusal.Kind, frByteOrderMark);
    }
    const auto patch = PatchFirmware(file, image, tlDrop);
    EXPECT_TRUE(patch.DroppedByteOrderMark);
    EXPECT_TRUE(patch.Text().starts_with(code[1]));
    EXPECT_EQ(patch.Text().find(ByteOrderMark), std::string::npos);
    EXPECT_EQ(ReadEepromRegion(ReadHexFile(patch.Text())), ImageRegion(image));
  }
}

// The lines PIC tools refuse or misread, and what the patch makes of them.
struct TLineShapeCase {
  std::string Name;
  std::string Input;
  TTextLines TextLines;
  std::string Expected;  // the whole new file; empty: refused
  std::size_t RefusedLine = 0;
  std::size_t RewrittenLines = 0;
  std::size_t AddedRecords = 0;
};

void PrintTo(const TLineShapeCase& row, std::ostream* out) { *out << row.Name; }

// The region of OldSettings() in six rows, and the same with 06:01 as the
// on time of interval 1 (byte 0x4202 is 0x69).
const std::string Region =
    ":10420000010068000100A4000000000000000000A0\n"
    ":1042100005000A0001005900000000000000000035\n"
    ":10422000000000000000000000000000000000008E\n"
    ":10423000000000000000000000000000000000007E\n"
    ":104240001F000000600000000000000000000000EF\n"
    ":1042500002000200D00080000700FF00FF00FF0006\n";
const std::string Row0Changed = ":10420000010069000100A40000000000000000009F\n";
const std::string Rows1To5 = Region.substr(44);

class FirmwarePatchLines : public ::testing::TestWithParam<TLineShapeCase> {};

TEST_P(FirmwarePatchLines, OnlyRecordsInWholeWords) {
  const auto& row = GetParam();
  TTimerSettings settings = test::OldSettings();
  settings.Intervals[0].OnMinute = 1;
  const auto image = BuildEepromImage(settings);
  const auto file = ReadHexFile(row.Input);
  if (row.Expected.empty()) {
    try {
      PatchFirmware(file, image, row.TextLines);
      FAIL() << "the patch went through";
    } catch (const THexReadError& error) {
      EXPECT_EQ(error.Line, row.RefusedLine);
      EXPECT_EQ(error.Kind, heTextLine);
    }
    return;
  }
  const auto patch = PatchFirmware(file, image, row.TextLines);
  EXPECT_EQ(patch.Text(), row.Expected);
  EXPECT_EQ(patch.RewrittenLines, row.RewrittenLines);
  EXPECT_EQ(patch.AddedRecords, row.AddedRecords);
  EXPECT_EQ(ReadEepromRegion(ReadHexFile(patch.Text())), ImageRegion(image));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, FirmwarePatchLines,
    ::testing::Values(
        TLineShapeCase{
            "BlanksAroundARewrittenRecordGo",
            "  :10420000010068000100A4000000000000000000A0 \n" + Rows1To5 + ":00000001FF", tlRefuse,
            Row0Changed + Rows1To5 + ":00000001FF", 0, 1, 0},
        TLineShapeCase{"BlanksAroundAnotherRecordGo",
                       "\t:0100000055AA\t\n" + Region + ":00000001FF \n", tlRefuse,
                       ":0100000055AA\n" + Row0Changed + Rows1To5 + ":00000001FF\n", 0, 1, 0},
        TLineShapeCase{"APastedHeadingIsRefused",
                       "Замените эти строки\n" + Region + ":00000001FF\n", tlRefuse, "", 1},
        // Blank lines are no text: they stay as they are.
        TLineShapeCase{"ABlankLineStays", Region + "\n:00000001FF\n", tlRefuse,
                       Row0Changed + Rows1To5 + "\n:00000001FF\n", 0, 1, 0},
        // What follows the end record is no line of the file: it stays.
        TLineShapeCase{"TextLinesLeftOutOnRequest",
                       "; comment\n" + Region + "\n:00000001FF\ntrailing words", tlDrop,
                       Row0Changed + Rows1To5 + "\n:00000001FF\ntrailing words", 0, 1, 0},
        // A region record of odd length: the missing bytes after it start on
        // an even address, the odd byte going to the record below.
        TLineShapeCase{"AnOddRecordTakesTheByteAboveIt",
                       ":0542000001006800014F\n" + Rows1To5 + ":00000001FF\n", tlRefuse,
                       ":064200000100690001004D\n:0A420600A40000000000000000000A\n" + Rows1To5 +
                           ":00000001FF\n",
                       0, 1, 1},
        // A single missing byte at an odd address goes into the record below.
        TLineShapeCase{
            "AMissingOddByteJoinsTheRecordBelow",
            ":0542000001006800014F\n:0A420600A40000000000000000000A\n" + Rows1To5 + ":00000001FF\n",
            tlRefuse,
            ":064200000100690001004D\n:0A420600A40000000000000000000A\n" + Rows1To5 +
                ":00000001FF\n",
            0, 1, 0},
        // Two records meeting at an odd address: the byte there moves down.
        TLineShapeCase{"TwoRecordsMeetOnAWord",
                       ":0342000001006852\n:0D420300000100A400000000000000000009\n" + Rows1To5 +
                           ":00000001FF\n",
                       tlRefuse,
                       ":044200000100690050\n:0C4204000100A400000000000000000009\n" + Rows1To5 +
                           ":00000001FF\n",
                       0, 2, 0},
        // New records under a segment base: they go after the record below
        // them under a base of 0, and the base is set again for the data
        // after them.
        TLineShapeCase{"RecordsAddedUnderASegmentBase",
                       ":020000020010EC\n:02000000AABB99\n:02800000CCDDD5\n:00000001FF\n", tlRefuse,
                       ":020000020010EC\n:02000000AABB99\n:020000020000FC\n" + Row0Changed +
                           Rows1To5 + ":020000020010EC\n:02800000CCDDD5\n:00000001FF\n",
                       0, 0, 6}),
    testing::CaseName);

// The steps of the patch on a file that holds the first two rows of the
// region, the first of them to change.
class PatchSteps : public ::testing::Test {
 protected:
  PatchSteps() {
    TTimerSettings settings = test::OldSettings();
    settings.Intervals[0].OnMinute = 1;
    target_ = ImageRegion(BuildEepromImage(settings));
  }
  const std::string text_ = Region.substr(0, 88) + ":00000001FF\n";
  const THexFile file_ = ReadHexFile(text_);
  TEepromRegion target_;
};

TEST_F(PatchSteps, ThePlanRewritesTheChangedRowAndAddsTheMissingOnesBeforeTheEnd) {
  const auto plan = PlanPatch(file_, ReadEepromRegion(file_), target_);
  EXPECT_EQ(plan.Rewritten, (std::vector<TSpan>{{0x4200, 0x4210, 0, true}}));
  EXPECT_TRUE(plan.Wrapped.empty());
  ASSERT_EQ(plan.Added.size(), 1u);
  const auto& [before, group] = *plan.Added.begin();
  EXPECT_EQ(before, 2u);  // the end record's line
  EXPECT_EQ(group.Where, (TInsertion{2, 0, amLinear, false}));
  std::vector<TSpan> rows;
  for (std::uint64_t row = 0x4220; row < 0x4260; row += 16)
    rows.push_back({row, row + 16, {}, true});
  EXPECT_EQ(group.Spans, rows);
}

TEST_F(PatchSteps, TheRecordsMadeAreTheRowsOfTheCodeText) {
  const auto made =
      MakeRecords(file_, PlanPatch(file_, ReadEepromRegion(file_), target_), target_, "\n");
  EXPECT_EQ(made.Replacing, (std::map<std::size_t, std::string>{{0, Row0Changed.substr(0, 43)}}));
  EXPECT_EQ(made.Before, (std::map<std::size_t, std::string>{{2, Rows1To5.substr(44)}}));
  EXPECT_EQ(made.Added, 4u);
}

TEST(AssembleFile, PutsTheNewLinesInPlaceOfAndBeforeTheOldOnes) {
  // A text line goes, the blank lines after it stay; so do the trailer and
  // the blank lines after a record.
  const auto file = ReadHexFile("; text\n\n:0100000055AA \n\n:00000001FF\nrest");
  EXPECT_EQ(AssembleFile(file, {{{1, "R"}}, {{1, "N\n"}, {2, "E\n"}}, 2}, true),
            "\nN\nR\n\nE\n:00000001FF\nrest");
}

TEST(AssembleFile, AByteOrderMarkStaysFirstOrGoes) {
  const auto file = ReadHexFile("\xEF\xBB\xBF:0100000055AA\n:00000001FF\n");
  const TNewRecords made = {{}, {{0, "N\n"}}, 1};
  EXPECT_EQ(AssembleFile(file, made, true), "\xEF\xBB\xBFN\n:0100000055AA\n:00000001FF\n");
  EXPECT_EQ(AssembleFile(file, made, false), "N\n:0100000055AA\n:00000001FF\n");
}

TEST(FirmwarePatchShape, BlankLinesAroundARewrittenRecordStay) {
  const std::string input =
      "\n \r\n:10420000010068000100A4000000000000000000A0\r\n\n\t\r\r\n:00000001FF\r\n\n";
  TTimerSettings settings = test::OldSettings();
  settings.Intervals[0].OnMinute = 1;  // 06:01: byte 0x4202 becomes 0x69
  const auto text = PatchFirmware(ReadHexFile(input), BuildEepromImage(settings)).Text();
  const auto code = MakeCode(BuildEepromImage(settings)).Lines;
  // The rest of the region goes in before the end record, after the blank
  // lines that follow the record below it, ending as the first line does.
  std::string rest;
  for (std::size_t r = 2; r <= 6; ++r) rest += code[r] + "\n";
  EXPECT_EQ(text, "\n \r\n:10420000010069000100A40000000000000000009F\r\n\n\t\r\r\n" + rest +
                      ":00000001FF\r\n\n");
}

}  // namespace
}  // namespace weektimer
