// What loaders read of a file's text, and what they never see.
#include "firmware/loader_rules.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

namespace weektimer {
namespace {

// Handed to NotIntelHex as the length limit. Only LineLongerThanAnyRecord goes past it, with 1025
// characters.
constexpr std::size_t Longest = 1024;

std::string Lines(std::size_t count, const std::string& line) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += line + "\n";
  return text;
}

// A Refusal of nullopt means only that this check lets the text through. The overlong line holds
// no record and still expects it.
struct TShapeCase {
  std::string Name;
  std::string Text;
  std::optional<TFileRefusalKind> Refusal;
};

void PrintTo(const TShapeCase& row, std::ostream* out) { *out << row.Name; }

class NotIntelHexText : public ::testing::TestWithParam<TShapeCase> {};

TEST_P(NotIntelHexText, IsToldFromTheFirstLines) {
  EXPECT_EQ(NotIntelHex(GetParam().Text, Longest), GetParam().Refusal);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, NotIntelHexText,
    ::testing::Values(
        TShapeCase{"Empty", "", frEmpty},
        TShapeCase{"Firmware", ":0100000041BE\n:00000001FF\n", std::nullopt},
        TShapeCase{"CodeFileInWindows1251", "\xC7\xE0\xEC\xE5\xED\xE8\xF2\xE5\r\n:00000001FF\r\n",
                   std::nullopt},
        TShapeCase{"ByteOrderMarkThenRecord", "\xEF\xBB\xBF:00000001FF\n", std::nullopt},
        TShapeCase{"BlanksBeforeTheColon", " \t:00000001FF\n", std::nullopt},
        TShapeCase{"BlankLinesFirst", "\n\r\n\r:00000001FF", std::nullopt},
        TShapeCase{"ManyBlankLinesFirst", Lines(100, " ") + ":00000001FF", std::nullopt},
        TShapeCase{"RecordOnTheLastOfTheFirstLines", Lines(15, "; note") + ":00000001FF\n",
                   std::nullopt},
        TShapeCase{"RecordPastTheFirstLines", Lines(16, "; note") + ":00000001FF\n", frNotIntelHex},
        TShapeCase{"PlainText", "Dear reader,\nthis is a letter.\n", frNotIntelHex},
        TShapeCase{"OnlyBlankLines", "\n\n  \n", frNotIntelHex},
        TShapeCase{"BinaryBytesBeforeARecord", "PK\x03\x04\x14\n:00000001FF\n", frNotIntelHex},
        TShapeCase{"EndOfFileMarkAlone", "\x1A", frNotIntelHex},
        // The last control character, and the first that prints, either side of the line.
        TShapeCase{"UnitSeparatorBeforeARecord", "\x1F\n:00000001FF\n", frNotIntelHex},
        TShapeCase{"BlankAndTildeBeforeARecord", " ~\n:00000001FF\n", std::nullopt},
        TShapeCase{"DeleteBeforeARecord", "\x7F\n:00000001FF\n", frNotIntelHex},
        // The reader refuses such a line by its length, and reads no further.
        TShapeCase{"LineLongerThanAnyRecord", std::string(Longest + 1, '\0') + "\n", std::nullopt}),
    testing::CaseName);

// A colon after optional blanks is enough to count as data, even with nothing behind it. The
// exempt end record must be exact: in :00000001FE the bytes sum to 0xFF instead of 0 modulo 256,
// so it counts as data.
TEST(AfterTheEndRecord, OnlyRecordsOtherThanAnEndRecordAreData) {
  EXPECT_FALSE(RecordAfterEnd(":00000001FF"));
  EXPECT_FALSE(RecordAfterEnd(" :00000001ff \x1A"));
  EXPECT_FALSE(RecordAfterEnd(";CRC=1C5A CREATED=2026-12-21"));
  EXPECT_FALSE(RecordAfterEnd(""));
  EXPECT_FALSE(RecordAfterEnd("\x1A"));
  EXPECT_TRUE(RecordAfterEnd(":0100000041BE"));
  EXPECT_TRUE(RecordAfterEnd(":020000040000FA"));
  EXPECT_TRUE(RecordAfterEnd("  :00000001FE"));
  EXPECT_TRUE(RecordAfterEnd(":"));
}

// An end record is trailer text here although RecordAfterEnd returns false for it, so neither
// answer can stand in for the other.
TEST(AfterTheEndRecord, BlanksAndEndOfFileMarksAreNoTrailer) {
  EXPECT_FALSE(TrailerText(""));
  EXPECT_FALSE(TrailerText(" \t\x1A\x1A"));
  EXPECT_TRUE(TrailerText(";CRC=1C5A"));
  EXPECT_TRUE(TrailerText(":00000001FF"));
}

// What follows the mark is ignored, but a mark ahead of the record leaves no record before it.
// Without a mark, only blanks may follow, so a single x spoils the line.
TEST(EndRecordLine, IsTheEndRecordInEitherCaseWithBlanksAndMarksAround) {
  EXPECT_TRUE(EndRecordLine(":00000001FF"));
  EXPECT_TRUE(EndRecordLine("\t:00000001ff \x1A"));
  EXPECT_TRUE(EndRecordLine(":00000001FF\x1A;CRC=1C5A"));
  EXPECT_FALSE(EndRecordLine(":00000001FFx"));
  EXPECT_FALSE(EndRecordLine(":00000001FE\x1A"));
  EXPECT_FALSE(EndRecordLine("\x1A:00000001FF"));
}

// The cut is at the first mark, so a second one goes with the junk. Text without a mark comes back
// whole.
TEST(EndRecordLine, TheRecordEndsAtTheEndOfFileMark) {
  EXPECT_EQ(BeforeEndOfFileMark(":00000001FF\x1A"), ":00000001FF");
  EXPECT_EQ(BeforeEndOfFileMark(":00000001FF\x1A\x1A junk"), ":00000001FF");
  EXPECT_EQ(BeforeEndOfFileMark(":00000001FF"), ":00000001FF");
}

// The end-of-file mark is not a blank here, though TrailerText passes over it.
TEST(BlankLine, IsNothingOrOnlyBlanks) {
  EXPECT_TRUE(IsBlankLine(""));
  EXPECT_TRUE(IsBlankLine(" \t "));
  EXPECT_FALSE(IsBlankLine(" x"));
  EXPECT_FALSE(IsBlankLine("\x1A"));
}

}  // namespace
}  // namespace weektimer
