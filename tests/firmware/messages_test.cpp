// The command line's words for what the core reports in kinds and values.
#include "cli/messages.h"

#include <gtest/gtest.h>

#include "firmware/hex_reader.h"
#include "tests/firmware/bad_hex_files.h"
#include "tests/firmware/region_findings.h"
#include "tests/support/case_name.h"

namespace weektimer {
namespace {

class HexErrorWords : public ::testing::TestWithParam<test::TBadHexFile> {};

// Reason is looked for as a part of the message, so a row need not spell out the whole sentence.
// FAIL is what catches a text that reads without error; otherwise the test would pass with nothing
// compared.
TEST_P(HexErrorWords, SayTheReasonWithItsValues) {
  try {
    ReadHexFile(GetParam().Text);
    FAIL() << "accepted";
  } catch (const THexReadError& error) {
    const auto message = HexErrorMessage(error);
    EXPECT_NE(message.find(GetParam().Reason), std::string::npos) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, HexErrorWords, ::testing::ValuesIn(test::BadHexFiles()),
                         testing::CaseName);

// The error is made by hand because ReadHexFile takes a heading as a line without a record. Here
// the whole message must match.
TEST(HexErrorWords, ALineWithoutARecord) {
  EXPECT_EQ(HexErrorMessage(THexReadError(1, heTextLine)),
            "not an Intel HEX record (a pasted heading?)");
}

class FindingWords : public ::testing::TestWithParam<test::TFindingCase> {};

// Offset indexes the region's bytes, not file addresses: offset 0 is 0x4200 and offset 11 is
// 0x420B. One byte of a sound image is changed, and the assertion on the count also keeps
// Findings[0] from being read when there is none.
TEST_P(FindingWords, NameTheItemAndTheValue) {
  const auto& row = GetParam();
  auto region = ImageRegion(BuildEepromImage(test::SomeSettings()));
  region.Bytes[row.Offset] = row.Value;
  const auto decode = DecodeEepromRegion(region);
  ASSERT_EQ(decode.Findings.size(), 1u);
  EXPECT_EQ(FindingMessage(decode.Findings[0]), row.Message);
}

INSTANTIATE_TEST_SUITE_P(Region, FindingWords, ::testing::ValuesIn(test::FindingCases()),
                         testing::CaseName);

// A region with no bytes gives one finding for the whole range, not one for each missing byte.
TEST(FindingWords, AnEmptyRegion) {
  const auto decode = DecodeEepromRegion(TEepromRegion{});
  ASSERT_EQ(decode.Findings.size(), 1u);
  EXPECT_EQ(FindingMessage(decode.Findings[0]),
            "the file holds no byte of the EEPROM region 0x4200..0x425F");
}

struct TFileErrorCase {
  std::string Name;
  TFileError Error;
  std::string Message;
};

void PrintTo(const TFileErrorCase& row, std::ostream* out) { *out << row.Name; }

class FileErrorWords : public ::testing::TestWithParam<TFileErrorCase> {};

// The message opens with the path as the user gave it; a link's target only follows in brackets.
TEST_P(FileErrorWords, SayWhereALinkLedAndWhatBecameOfTheOldContent) {
  EXPECT_EQ(FileErrorMessage(GetParam().Error), GetParam().Message);
}

// Members left out of a row take their defaults, and the Reason row shows that these add no words.
// Neither does ocUntouched in the Link row; only ocWrittenBack and ocLost add a clause about the
// old content.
INSTANTIATE_TEST_SUITE_P(
    Failures, FileErrorWords,
    ::testing::Values(
        TFileErrorCase{"Reason", {{"is a folder", ffIsFolder}, "out"}, "out: is a folder"},
        TFileErrorCase{
            "Link",
            {{"No such file or directory", ffNoSuchFolder, ocUntouched, "/x/code.txt"}, "code.txt"},
            "code.txt: No such file or directory (the link leads to /x/code.txt)"},
        TFileErrorCase{"WrittenBack",
                       {{"No space left on device", ffNoSpace, ocWrittenBack}, "t.hex"},
                       "t.hex: No space left on device; the old content was written back"},
        TFileErrorCase{"Lost",
                       {{"Input/output error", ffOther, ocLost}, "t.hex"},
                       "t.hex: Input/output error; the old content could not be written back"}),
    testing::CaseName);

}  // namespace
}  // namespace weektimer
