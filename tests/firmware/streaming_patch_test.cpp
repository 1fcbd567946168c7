// The patch and the decode as they read a large file or a stream: in pieces
// that end anywhere, with the same bytes, findings and refusals as when the
// file is held whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "code_output/code_text.h"
#include "firmware/firmware_decode.h"
#include "firmware/firmware_patch.h"
#include "firmware/hex_digits.h"
#include "firmware/hex_reader.h"
#include "intel_hex/records.h"
#include "tests/firmware/bad_hex_files.h"
#include "tests/firmware/firmware_variants.h"
#include "tests/firmware/test_support.h"
#include "tests/support/case_name.h"

namespace weektimer {
namespace {

// The passes asking for `step` bytes at a time, so that pieces end inside
// lines, between a CR and its LF, inside a byte order mark; the first pass
// in order or in parts at once. Lines without a record are left out.
std::string Streamed(std::string_view text, std::size_t step, const TEepromImage& image,
                     bool inParts = false) {
  TMemoryInput input(text);
  const auto plan = PlanFirmwarePatch(input, image, tlDrop, step, inParts ? 0 : ~std::uint64_t{0});
  std::string out;
  WriteFirmwarePatch(
      plan, input, [&out](std::string_view piece) { out += piece; }, step);
  return out;
}

constexpr std::size_t Steps[] = {1, 2, 3, 7, 16, 45, 1000};

class StreamedPatch : public ::testing::TestWithParam<test::TFirmwareVariant> {};

TEST_P(StreamedPatch, InPiecesOfAnySizeGivesTheBytesOfTheWholeFile) {
  const auto text = test::FixtureBytes(GetParam().File);
  for (const auto& image : {BuildEepromImage(test::NewSettings()), BuildEepromImage({})}) {
    const auto whole = PatchFirmware(ReadHexFile(text), image, tlDrop).Text;
    for (const auto step : Steps)
      EXPECT_EQ(Streamed(text, step, image), whole) << "pieces of " << step;
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, StreamedPatch, ::testing::ValuesIn(test::FirmwareVariants()),
                         testing::CaseName);

// `count` records of 16 bytes from `address` on, CR LF.
std::string Records(std::uint32_t address, std::size_t count) {
  std::string text;
  std::uint8_t data[16] = {};
  for (std::size_t i = 0; i < count; ++i, address += 16) {
    data[0] = static_cast<std::uint8_t>(i);
    text += RecordLine(rtData, static_cast<std::uint16_t>(address), data, lcUpper) + "\r\n";
  }
  return text;
}

struct TPartsCase {
  std::string Name;
  std::string Text;
};

void PrintTo(const TPartsCase& row, std::ostream* out) { *out << row.Name; }

class PatchInParts : public ::testing::TestWithParam<TPartsCase> {};

// Each text is cut in three where the parts' guesses of the base in force
// are wrong or where the lines that matter lie in a later part.
TEST_P(PatchInParts, GivesTheBytesOfOnePassInOrder) {
  const auto& text = GetParam().Text;
  const auto image = BuildEepromImage(test::NewSettings());
  const auto whole = Streamed(text, 1 << 20, image);
  for (const auto step : Steps)
    EXPECT_EQ(Streamed(text, step, image, true), whole) << "pieces of " << step;
}

const std::string End = ":00000001FF\r\n";
const std::string LinearBase1 = ":020000040001F9\r\n";

INSTANTIATE_TEST_SUITE_P(
    Texts, PatchInParts,
    ::testing::Values(
        // A segment base set by a record with a blank before its colon, which
        // a look back for line starts does not see.
        TPartsCase{"BaseRecordAfterABlank",
                   Records(0, 20) + " :020000021000EC\r\n" + Records(0, 40) + End},
        TPartsCase{"RegionInTheLastPart",
                   LinearBase1 + Records(0, 40) + ":020000040000FA\r\n" + Records(0x4200, 6) + End},
        // The region missing: the place for its records is after a record
        // below it in the last part.
        TPartsCase{"PlaceInTheLastPart", LinearBase1 + Records(0, 40) + ":020000040000FA\r\n" +
                                             Records(0x4000, 2) + LinearBase1 + Records(0x1000, 2) +
                                             End},
        // Blank lines belong to the record before them, new records go after
        // them: here they run across the parts.
        TPartsCase{"BlankLinesAfterThePlace", Records(0, 10) + std::string(100, '\n') +
                                                  " \t\r\n\r" + std::string(100, '\n') + End},
        // Lines left out and records written without their blanks, also a
        // region record, in the later parts.
        TPartsCase{"TextAndBlanksInLaterParts",
                   Records(0, 20) + "a comment\r\n" + Records(0x400, 20) + " \t" +
                       Records(0x4200, 1) + "  " + Records(0x800, 20) + "stray text\r\n" +
                       ":00100000F0" + std::string(" \t\r\n") + End},
        TPartsCase{"SegmentBaseBelowTheRegion",
                   Records(0, 30) + ":020000020100FB\r\n" + Records(0x100, 30) + End}),
    testing::CaseName);

// Records with blanks around them lose them as the input is copied, also
// where a piece ends inside the blanks, after a byte order mark or between
// a CR and its LF, next to blank lines, lines left out, region records
// rewritten and records put in: the bytes an earlier build wrote.
TEST(StreamedPatch, LeavesOutTheBlanksAroundRecordsAsItCopies) {
  const std::pair<std::string, std::string> cases[] = {
      {"blanked_records.hex", "patched/firmware-blanked_records.hex.defaults"},
      {"blanked_text_lines.txt", "blanked_text_lines.dropped"}};
  const auto image = BuildEepromImage({});
  for (const auto& [file, expectedFile] : cases) {
    const auto text = test::FixtureBytes(file);
    const auto expected = test::FixtureBytes(expectedFile);
    EXPECT_EQ(PatchFirmware(ReadHexFile(text), image, tlDrop).Text, expected) << file;
    for (const auto step : Steps) {
      EXPECT_EQ(Streamed(text, step, image), expected) << file << " in pieces of " << step;
      EXPECT_EQ(Streamed(text, step, image, true), expected)
          << file << " in parts, pieces of " << step;
    }
  }
}

// The blanks are left out as the input is copied, so that what the first
// pass keeps does not grow with the records that have them.
TEST(StreamedPatch, KeepsNoEditForARecordWithBlanks) {
  std::string text;
  for (std::size_t i = 0; i < 1000; ++i) {
    std::uint8_t data[16] = {static_cast<std::uint8_t>(i)};
    text += " " + RecordLine(rtData, static_cast<std::uint16_t>(16 * i), data, lcUpper) + "\t\r\n";
  }
  text += End;
  TMemoryInput input(text);
  const auto plan = PlanFirmwarePatch(input, BuildEepromImage(test::NewSettings()));
  EXPECT_EQ(plan.Patch.TrimmedLines, 1000u);
  // The region's six new records, in one edit.
  EXPECT_EQ(plan.Edits.size(), 1u);
}

// `text` as a stream of unknown size that gives `step` bytes a read.
TStreamInput Stream(std::string_view text, std::size_t step) {
  return TStreamInput(
      [text, at = std::size_t{0}](char* buffer, std::size_t size) mutable {
        const auto piece = text.substr(std::min(at, text.size()), size);
        std::copy(piece.begin(), piece.end(), buffer);
        at += piece.size();
        return piece.size();
      },
      step);
}

std::string Findings(const TFirmwareDecode& decode) {
  std::string text;
  for (const auto& line : decode.Lines)
    text += std::to_string(line.Line) + (line.Kind == lkTextLine ? " text\n" : " blanks\n");
  for (const auto& finding : decode.Region.Findings) text += finding.Message + "\n";
  return text;
}

class StreamedDecode : public ::testing::TestWithParam<test::TFirmwareVariant> {};

// Read from a stream whose reads end anywhere, or a file a piece at a time,
// a decode finds what it finds in the file held whole; a stream's end is
// found also where a read ends exactly at a line end.
TEST_P(StreamedDecode, FindsWhatTheWholeFileHolds) {
  const auto text = test::FixtureBytes(GetParam().File);
  TMemoryInput whole(text);
  const auto expected = DecodeFirmwareFile(whole, HeadingWindows1251(), text.size() + 1);
  for (const auto step : {std::size_t{1}, std::size_t{7}, std::size_t{45}, text.size()}) {
    auto stream = Stream(text, step);
    const auto streamed = DecodeFirmwareFile(stream, HeadingWindows1251(), step);
    EXPECT_EQ(Findings(streamed), Findings(expected)) << "reads of " << step;
    EXPECT_EQ(streamed.Region.Settings, expected.Region.Settings) << "reads of " << step;
    TMemoryInput pieces(text);
    EXPECT_EQ(Findings(DecodeFirmwareFile(pieces, HeadingWindows1251(), step)), Findings(expected))
        << "pieces of " << step;
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, StreamedDecode, ::testing::ValuesIn(test::FirmwareVariants()),
                         testing::CaseName);

class StreamedRefusal : public ::testing::TestWithParam<test::TBadHexFile> {};

TEST_P(StreamedRefusal, DecodeNamesTheLineAndReasonOfTheWholeFile) {
  for (const auto step : Steps) {
    auto stream = Stream(GetParam().Text, step);
    try {
      DecodeFirmwareFile(stream, HeadingWindows1251(), step);
      ADD_FAILURE() << "accepted in reads of " << step;
    } catch (const THexReadError& error) {
      EXPECT_EQ(error.Line, GetParam().Line) << "reads of " << step;
      EXPECT_NE(std::string(error.what()).find(GetParam().Reason), std::string::npos)
          << error.what();
    }
  }
}

TEST_P(StreamedRefusal, NamesTheLineAndReasonOfTheWholeFile) {
  for (const auto step : Steps) {
    TMemoryInput input(GetParam().Text);
    try {
      PlanFirmwarePatch(input, BuildEepromImage({}), tlRefuse, step);
      ADD_FAILURE() << "accepted in pieces of " << step;
    } catch (const THexReadError& error) {
      EXPECT_EQ(error.Line, GetParam().Line) << "pieces of " << step;
      EXPECT_NE(std::string(error.what()).find(GetParam().Reason), std::string::npos)
          << error.what();
    }
  }
}

TEST(StreamedPatch, RefusesATextLineInALaterPartByItsNumberInTheFile) {
  const auto text = Records(0, 40) + "a pasted heading\r\n" + Records(0x400, 40) + End;
  for (const auto step : Steps) {
    TMemoryInput input(text);
    try {
      PlanFirmwarePatch(input, BuildEepromImage({}), tlRefuse, step, 0);
      ADD_FAILURE() << "accepted in pieces of " << step;
    } catch (const THexReadError& error) {
      EXPECT_EQ(error.Kind, heTextLine);
      EXPECT_EQ(error.Line, 41u) << "pieces of " << step;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Reader, StreamedRefusal, ::testing::ValuesIn(test::BadHexFiles()),
                         testing::CaseName);

TEST(StreamedPatch, SecondPassRefusesAnInputThatChanged) {
  class TChangingInput final : public TPatchInput {
   public:
    // Its size as first seen, as a file's is taken when it is opened.
    explicit TChangingInput(std::string text) : text_(std::move(text)), size_(text_.size()) {}
    std::uint64_t Size() const override { return size_; }
    std::string_view Piece(std::uint64_t offset, std::size_t size) override {
      if (offset >= text_.size()) return {};
      return std::string_view(text_).substr(static_cast<std::size_t>(offset), size);
    }
    void Shorten() { text_.resize(text_.size() / 2); }

   private:
    std::string text_;
    std::size_t size_;
  } input(test::FixtureBytes("crlf_16.hex"));
  const auto plan = PlanFirmwarePatch(input, BuildEepromImage(test::NewSettings()));
  input.Shorten();
  EXPECT_THROW(WriteFirmwarePatch(plan, input, [](std::string_view) {}), TInputError);
}

struct TDigitCase {
  std::string Name;
  std::string Text;
  std::size_t Length;
  unsigned Sum;  // low byte of the bytes the pairs spell
};

class HexDigits : public ::testing::TestWithParam<TDigitCase> {};

// Every way the reader reads digits, as HexDigitRunPortable does: the runs,
// and the windows of a fixed size (which see no more than their size).
std::vector<std::pair<std::string, std::function<THexDigitRun(const std::string&)>>> DigitWays() {
  std::vector<std::pair<std::string, std::function<THexDigitRun(const std::string&)>>> ways;
  ways.emplace_back("build's own", [](const std::string& text) { return HexDigitRun(text); });
#if defined(__SSE2__)
  ways.emplace_back("SSE2", [](const std::string& text) { return HexDigitRunSse2(text); });
  ways.emplace_back("SSE2 window", [](const std::string& text) {
    std::string window = text.substr(0, 48);
    window.resize(48, 'x');
    return HexDigitWindowSse2(window.data(), hex_digits::TConstants());
  });
#endif
#if defined(WEEKTIMER_HEX_DIGITS_AVX2)
  if (HexDigitsAvx2Usable()) {
    ways.emplace_back("AVX2 window", [](const std::string& text) {
      std::string window = text.substr(0, 64);
      window.resize(64, 'x');
      return HexDigitWindowAvx2(window.data(), hex_digits::TWideConstants());
    });
  }
#endif
  return ways;
}

TEST_P(HexDigits, FindTheRunAndItsSumOnEveryPath) {
  const auto& row = GetParam();
  // Each text also behind a prefix of 0..70 digits, so that the run ends in
  // every lane of a block and of a window, and goes on past a window.
  for (std::size_t shift = 0; shift <= 70; ++shift) {
    const std::string text = std::string(shift, shift % 3 == 0 ? 'a' : '7') + row.Text;
    const auto portable = HexDigitRunPortable(text);
    EXPECT_EQ(portable.Length, row.Length + shift) << "after " << shift;
    if (shift == 0) {
      EXPECT_EQ(portable.Sum, row.Sum);
    }
    for (const auto& [name, way] : DigitWays()) {
      const bool window = name.ends_with("window");
      auto expected = portable;
      const std::size_t size = name.starts_with("AVX2") ? 64 : 48;
      // A window sees only its own characters; a run that fills it may go on.
      if (window && portable.Length >= size) expected = HexDigitRunPortable(text.substr(0, size));
      EXPECT_EQ(way(text), expected) << name << " after " << shift;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, HexDigits,
    ::testing::Values(
        TDigitCase{"Empty", "", 0, 0}, TDigitCase{"StopsAtLineEnd", "0100000041BE\r\n", 12, 0},
        TDigitCase{"BothCases", "aBcDeF\n", 6, (0xAB + 0xCD + 0xEF) & 0xFF},
        TDigitCase{"LettersJustOutside", "09@G`g", 2, 0x09},
        TDigitCase{"HighBitCharacters", "FF\xC6\xB0", 2, 0xFF},
        TDigitCase{"LongRun", std::string(40, 'F') + "E", 41, (20 * 0xFF + 0xE0) & 0xFF},
        TDigitCase{"RecordOf16Bytes", "10000000000102030405060708090A0B0C0D0E0F78\r\n", 42, 0},
        // The next line's digits after the line end are not the run's.
        TDigitCase{"NextLineAfterTheEnd", "0100000041BE\r\n:0100000041BE", 12, 0},
        TDigitCase{"RunOfAWholeRecordOf32Bytes", std::string(74, 'F') + "\n", 74, 0xDB}),
    testing::CaseName);

}  // namespace
}  // namespace weektimer
