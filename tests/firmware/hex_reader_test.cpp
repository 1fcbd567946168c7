// The Intel HEX reader: what it accepts, how it places bytes, what it refuses.
#include "firmware/hex_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/firmware/bad_hex_files.h"
#include "tests/support/case_name.h"

namespace weektimer {
namespace {

std::string Joined(const THexFile& file) {
  std::string text;
  for (std::size_t i = 0; i < file.LineCount(); ++i)
    text += std::string(file.Line(i).Text) + std::string(file.Line(i).Ending);
  return text;
}

TEST(HexReader, ReadsEveryRecordTypeAndPlacesDataByTheBaseInForce) {
  const std::string text =
      "Замените эти строки\r\n"
      ":0400100001020304E2\r\n"
      ":020000021000EC\r\n"      // segment 0x1000: base 0x10000
      ":04FFFE00AABBCCDDF1\r\n"  // wraps within the segment
      ":020000040002F8\r\n"      // linear: base 0x20000
      ":02001000556633\r\n"
      ":0400000300003800C1\r\n"
      ":0400000500000100F6\r\n"
      ":00000001FF\r\n";
  const auto file = ReadHexFile(text);
  ASSERT_EQ(file.LineCount(), 9u);
  EXPECT_FALSE(file.Line(0).Record);  // the heading is passed over
  EXPECT_EQ(file.EndLine(), 8u);
  EXPECT_EQ(Joined(file), text);

  const auto first = *file.Line(1).Record;
  EXPECT_THAT(first.Data, ::testing::ElementsAre(1, 2, 3, 4));
  EXPECT_EQ(first.ByteAddress(0), 0x0010u);
  const auto wrapping = *file.Line(3).Record;
  EXPECT_EQ(wrapping.ByteAddress(0), 0x1FFFEu);
  EXPECT_EQ(wrapping.ByteAddress(1), 0x1FFFFu);
  EXPECT_EQ(wrapping.ByteAddress(2), 0x10000u);
  EXPECT_EQ(file.Line(5).Record->ByteAddress(1), 0x20011u);
  EXPECT_EQ(file.Line(6).Record->Type, rtStartSegment);
  EXPECT_THAT(file.Line(7).Record->Data, ::testing::ElementsAre(0, 0, 1, 0));
}

struct TAcceptedCase {
  std::string Name;
  std::string Text;
  std::size_t Records;
};

void PrintTo(const TAcceptedCase& row, std::ostream* out) { *out << row.Name; }

class HexReaderAccepts : public ::testing::TestWithParam<TAcceptedCase> {};

TEST_P(HexReaderAccepts, KeepsEveryByteOfTheText) {
  const auto file = ReadHexFile(GetParam().Text);
  std::size_t records = 0;
  for (std::size_t i = 0; i < file.LineCount(); ++i) records += file.Line(i).Record.has_value();
  EXPECT_EQ(records, GetParam().Records);
  EXPECT_EQ(Joined(file), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, HexReaderAccepts,
    ::testing::Values(
        TAcceptedCase{"Lf", ":0100000041BE\n:00000001FF\n", 2},
        TAcceptedCase{"CrLf", ":0100000041BE\r\n:00000001FF\r\n", 2},
        TAcceptedCase{"CrOnly", ":0100000041BE\r:00000001FF\r", 2},
        TAcceptedCase{"Mixed", ":0100000041BE\r\n:01000100AA54\n:00000001FF\r", 3},
        TAcceptedCase{"NoFinalLineEnd", ":0100000041BE\n:00000001FF", 2},
        TAcceptedCase{"LowerCase", ":01000000aa55\n:00000001ff\n", 2},
        TAcceptedCase{"BlanksAroundRecords", "  :0100000041BE \t\n\t:00000001FF  \n", 2},
        TAcceptedCase{"TextAndBlankLines", "heading\n\n:0100000041BE\n:00000001FF\n\n\x1A", 2},
        TAcceptedCase{"ByteOrderMark", "\xEF\xBB\xBF:0100000041BE\n:00000001FF\n", 2},
        TAcceptedCase{"SameValueTwice", ":0100000041BE\n:0100000041BE\n:00000001FF\n", 3},
        TAcceptedCase{"TextAfterEnd", ":00000001FF\nend of file\n", 1}),
    testing::CaseName);

TEST(HexReader, TakesTheLetterCaseOfTheFirstHexLetter) {
  EXPECT_EQ(ReadHexFile(":0100000041BE\n:00000001ff\n").LetterCase(), lcUpper);
  EXPECT_EQ(ReadHexFile(":0100000001fe\n:00000001FF\n").LetterCase(), lcLower);
  EXPECT_EQ(ReadHexFile(":00000001FF\n").LetterCase(), lcUpper);
}

class HexReaderRefuses : public ::testing::TestWithParam<test::TBadHexFile> {};

TEST_P(HexReaderRefuses, NamesTheLineAndTheReason) {
  try {
    ReadHexFile(GetParam().Text);
    FAIL() << "accepted";
  } catch (const THexReadError& error) {
    EXPECT_EQ(error.Line, GetParam().Line);
    EXPECT_NE(std::string(error.what()).find(GetParam().Reason), std::string::npos) << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, HexReaderRefuses, ::testing::ValuesIn(test::BadHexFiles()),
                         testing::CaseName);

}  // namespace
}  // namespace weektimer
