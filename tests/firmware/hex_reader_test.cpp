// The Intel HEX reader: what it accepts, how it places bytes, what it refuses.
#include "firmware/hex_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "intel_hex/records.h"
#include "tests/firmware/bad_hex_files.h"
#include "tests/support/case_name.h"

namespace weektimer {
namespace {

// The text again from the lines and the trailer; each line's text and end
// start what it holds, and only blank lines follow them.
std::string Joined(const THexFile& file) {
  std::string text;
  for (const auto& line : file.Lines()) {
    const auto whole = line.WithEnding();
    const auto made = std::string(line.Text) + std::string(line.Ending());
    EXPECT_TRUE(whole.starts_with(made)) << "line " << line.Number;
    EXPECT_EQ(whole.substr(made.size()).find_first_not_of(" \t\r\n"), std::string_view::npos)
        << "line " << line.Number;
    text += whole;
  }
  return text + std::string(file.Trailer());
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
  ASSERT_EQ(file.Lines().size(), 9u);
  EXPECT_FALSE(file.Lines()[0].Record);  // the heading is passed over
  EXPECT_EQ(file.Lines()[8].Record->Type, rtEndOfFile);
  EXPECT_EQ(Joined(file), text);

  const auto first = *file.Lines()[1].Record;
  EXPECT_THAT(first.Data, ::testing::ElementsAre(1, 2, 3, 4));
  EXPECT_EQ(first.ByteAddress(0), 0x0010u);
  const auto wrapping = *file.Lines()[3].Record;
  EXPECT_EQ(wrapping.ByteAddress(0), 0x1FFFEu);
  EXPECT_EQ(wrapping.ByteAddress(1), 0x1FFFFu);
  EXPECT_EQ(wrapping.ByteAddress(2), 0x10000u);
  EXPECT_EQ(file.Lines()[5].Record->ByteAddress(1), 0x20011u);
  EXPECT_EQ(file.Lines()[6].Record->Type, rtStartSegment);
  EXPECT_THAT(file.Lines()[7].Record->Data, ::testing::ElementsAre(0, 0, 1, 0));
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
  for (const auto& line : file.Lines()) records += line.HasRecord();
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
        // Inside a longer earlier record, then reaching past its end.
        TAcceptedCase{"RepeatsPartOfALongerRecord",
                      ":0400000041424344F2\n:02000100424378\n:02000300444572\n:00000001FF\n", 4},
        TAcceptedCase{"TextAfterEnd", ":00000001FF\nend of file\n", 1},
        TAcceptedCase{"EndOfFileMarkAfterTheEndRecord", ":0100000041BE\r\n:00000001FF\x1A\r\n", 2},
        TAcceptedCase{"EndOfFileMarkThenText",
                      ":00000001FF\x1A"
                      "note\nmore\n",
                      1},
        TAcceptedCase{"BlankLinesOfEveryKind",
                      "\n \t\r\n\r:0100000041BE\r\n\n\n  \n:00000001FF\n\n\r", 2},
        TAcceptedCase{"TextLineAtTheLineLimit", std::string(1024, 'x') + "\n:00000001FF\n", 1}),
    testing::CaseName);

TEST(HexReader, TakesTheLongestRecordWithBlanksUpToTheLineLimit) {
  const std::vector<std::uint8_t> data(255, 0xA5);
  const auto record = RecordLine(rtData, 0x1000, data, lcUpper);
  ASSERT_EQ(record.size(), MaxRecordLength);
  const std::string blanks((MaxHexLineLength - MaxRecordLength) / 2, ' ');
  const std::string line = blanks + record + blanks + "\t";
  ASSERT_EQ(line.size(), MaxHexLineLength);
  const std::string text = line + "\r\n:00000001FF\r\n";
  const auto file = ReadHexFile(text);
  ASSERT_TRUE(file.Lines()[0].Record);
  EXPECT_EQ(file.Lines()[0].Record->Data.size(), 255u);
  try {
    ReadHexFile(line + " \r\n:00000001FF\r\n");
    FAIL() << "a line one longer was accepted";
  } catch (const THexReadError& error) {
    EXPECT_EQ(error.Line, 1u);
  }
}

// A blank line takes no entry: a file of them is as small to read as its
// text, and the lines after them still have their numbers.
TEST(HexReader, BlankLinesHaveNoLineOfTheirOwnButCountInLineNumbers) {
  const std::string text =
      std::string(100000, '\n') + "heading\r\n" + std::string(1000, ' ') + "\r\n:00000001FF\r\n";
  const auto file = ReadHexFile(text);
  ASSERT_EQ(file.Lines().size(), 3u);
  EXPECT_EQ(file.Lines()[0].Number, 1u);
  EXPECT_EQ(file.Lines()[1].Number, 100001u);
  EXPECT_EQ(file.Lines()[1].Text, "heading");
  EXPECT_EQ(file.Lines()[1].Ending(), "\r\n");
  EXPECT_EQ(file.Lines()[2].Number, 100003u);
  EXPECT_EQ(file.Lines()[2].Record->Type, rtEndOfFile);
  EXPECT_EQ(Joined(file), text);
}

// `count` records of 16 bytes at 0x8000 on: the reader reads such lines,
// far from the end of the text, a batch at a time.
std::string LongRecords(std::size_t count) {
  std::string text;
  const std::vector<std::uint8_t> data(16, 0x11);
  for (std::size_t i = 0; i < count; ++i)
    text += RecordLine(rtData, static_cast<std::uint16_t>(0x8000 + 16 * i), data, lcUpper) + "\r\n";
  return text;
}

// `count` one-byte records at 0x1000 on, spelt without a letter.
std::string RecordsOfDigits(std::size_t count) {
  auto digitsOnly = [](unsigned byte) { return (byte >> 4) <= 9 && (byte & 0xF) <= 9; };
  std::string text;
  for (unsigned offset = 0x1000; count > 0; ++offset) {
    for (unsigned byte = 0; byte < 0x100; ++byte) {
      const auto checksum = ChecksumOfSum(1 + (offset >> 8) + (offset & 0xFF) + byte);
      if (!digitsOnly(offset >> 8) || !digitsOnly(offset & 0xFF) || !digitsOnly(byte) ||
          !digitsOnly(checksum))
        continue;
      const std::uint8_t data[] = {static_cast<std::uint8_t>(byte)};
      text += RecordLine(rtData, static_cast<std::uint16_t>(offset), data, lcUpper) + "\n";
      --count;
      break;
    }
  }
  return text;
}

TEST(HexReader, TakesTheLetterCaseOfTheFirstHexLetter) {
  EXPECT_EQ(ReadHexFile(":0100000041BE\n:00000001ff\n").LetterCase(), lcUpper);
  EXPECT_EQ(ReadHexFile(":0100000001fe\n:00000001FF\n").LetterCase(), lcLower);
  EXPECT_EQ(ReadHexFile(":00000001FF\n").LetterCase(), lcUpper);
  // Past lines of digits only, and with lines after it.
  const auto late = RecordsOfDigits(100) + ":0100000001fe\n" + LongRecords(70) + ":00000001FF\n";
  EXPECT_EQ(ReadHexFile(late).LetterCase(), lcLower);
}

class HexReaderRefuses : public ::testing::TestWithParam<test::TBadHexFile> {};

// The reason in words is the command line's (its catalogue's tests).
TEST_P(HexReaderRefuses, NamesTheLine) {
  try {
    ReadHexFile(GetParam().Text);
    FAIL() << "accepted";
  } catch (const THexReadError& error) {
    EXPECT_EQ(error.Line, GetParam().Line);
  }
}

// The same fault after many good lines, and with blank lines after it, so
// that the line lies far from either end of the text.
TEST_P(HexReaderRefuses, NamesTheLineFarIntoALongFile) {
  const auto& row = GetParam();
  if (row.Reason.starts_with("no end record")) GTEST_SKIP() << "the last line is named";
  constexpr std::size_t Lines = 75;
  try {
    ReadHexFile(LongRecords(Lines) + row.Text + std::string(100, '\n'));
    FAIL() << "accepted";
  } catch (const THexReadError& error) {
    EXPECT_EQ(error.Line, Lines + row.Line);
    // A line it names moved too.
    if (error.OtherLine != 0) {
      EXPECT_GT(error.OtherLine, Lines);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, HexReaderRefuses, ::testing::ValuesIn(test::BadHexFiles()),
                         testing::CaseName);

TEST(HexLineSplitter, JoinsBlankLinesToTheLineBeforeThemAndStopsAfterALongLine) {
  const std::string text =
      " \n\n:00\r\n \t\r\r\nx\r" + std::string(MaxHexLineLength + 1, ' ') + "\n:01\n";
  THexLineSplitter split(text);
  auto next = [&split] {
    const auto line = split.Next();
    return line ? std::vector<std::size_t>{line->Text.size(), line->EndingSize, line->BlanksSize,
                                           line->BlankLines, line->Number}
                : std::vector<std::size_t>{};
  };
  // Text, its line end, the blank lines after it and their size, its number.
  EXPECT_EQ(next(), (std::vector<std::size_t>{1, 1, 1, 1, 1}));  // the first line, blank
  EXPECT_EQ(next(), (std::vector<std::size_t>{3, 2, 5, 2, 3}));  // " \t" with CR, then CR LF
  EXPECT_EQ(next(), (std::vector<std::size_t>{1, 1, 0, 0, 6}));  // a blank line too long joins none
  EXPECT_EQ(next(), (std::vector<std::size_t>{MaxHexLineLength + 1, 0, 0, 0, 7}));
  EXPECT_EQ(next(), std::vector<std::size_t>{});  // nothing is read past a line too long
}

}  // namespace
}  // namespace weektimer
