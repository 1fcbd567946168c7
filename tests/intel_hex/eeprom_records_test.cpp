/*
 * Checks the Intel HEX text built from an EEPROM image against lines written out in full, so that
 * an encoder error cannot hide behind a matching decoder error. One table feeds whole images
 * through DataRecordLine, another feeds type, offset and bytes straight to RecordLine. Plain tests
 * pin the checksum arithmetic, the address of each data record and what happens past the limits.
 */
#include "intel_hex/eeprom_records.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "tests/support/case_name.h"

namespace weektimer {
namespace {

// Every byte not listed stays zero, so a case's checksum depends only on the header and the bytes
// it names. Addresses must be below EepromSize; a repeated address keeps its last value.
TEepromImage ImageWith(std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes) {
  std::array<std::uint8_t, EepromSize> raw{};
  for (auto [address, value] : bytes) raw[address] = value;
  return TEepromImage::FromBytes(raw);
}

struct TRecordCase {
  const char* Name;
  TEepromImage Image;
  unsigned Record;
  const char* Line;
};

class DataRecords : public ::testing::TestWithParam<TRecordCase> {};

TEST_P(DataRecords, KnownAnswers) {
  EXPECT_EQ(DataRecordLine(GetParam().Image, GetParam().Record), GetParam().Line);
}

// A record holds eight EEPROM bytes, each followed by 00, so address 0x20 opens record 4 (0x20 /
// 8) at HEX address 0x4200 + 16 * 4 = 0x4240. In WeekdayMasks the header sums to 0x92 and the
// masks bring it to 0x111; negating the low byte 0x11 gives EF.
INSTANTIATE_TEST_SUITE_P(
    Table, DataRecords,
    ::testing::Values(
        // The header bytes alone sum to 0x52.
        TRecordCase{"AllZero", ImageWith({}), 0, ":1042000000000000000000000000000000000000AE"},
        TRecordCase{"Interval1HighByteFirst",
                    ImageWith({{0, 0x01}, {1, 0xC2}, {2, 0x01}, {3, 0xEF}}), 0,
                    ":104200000100C2000100EF000000000000000000FB"},
        TRecordCase{"WeekdayMasks", ImageWith({{0x20, 0x1F}, {0x21, 0x60}}), 4,
                    ":104240001F006000000000000000000000000000EF"},
        // The bytes sum to exactly 256: the checksum is 00, not 100.
        TRecordCase{"ChecksumWrapsToZero", ImageWith({{0x20, 0x6E}}), 4,
                    ":104240006E00000000000000000000000000000000"},
        TRecordCase{"StartCorrectionFiller",
                    ImageWith({{0x2B, 0x80}, {0x2D, 0xFF}, {0x2E, 0xFF}, {0x2F, 0xFF}}), 5,
                    ":1042500000000000000080000000FF00FF00FF00E1"},
        TRecordCase{"LastByteOfRecord3", ImageWith({{0x1F, 0xAB}}), 3,
                    ":104230000000000000000000000000000000AB00D3"}),
    testing::CaseName);

TEST(DataRecords, AddressesAndLengthOfAllSix) {
  const auto image = ImageWith({});
  const char* prefixes[] = {":10420000", ":10421000", ":10422000",
                            ":10423000", ":10424000", ":10425000"};
  for (unsigned r = 0; r < DataRecordCount; ++r) {
    const auto line = DataRecordLine(image, r);
    EXPECT_EQ(line.size(), DataRecordLength);
    EXPECT_EQ(line.substr(0, 9), prefixes[r]);
  }
  // Records count from 0, so 6 is the first index out of range.
  EXPECT_THROW(DataRecordLine(image, 6), std::out_of_range);
  EXPECT_EQ(EndRecord, ":00000001FF");
}

TEST(RecordChecksum, TwosComplementOfTheLowByte) {
  EXPECT_EQ(ChecksumOfSum(0x01), 0xFF);  // the end record's bytes
  EXPECT_EQ(ChecksumOfSum(0x100), 0x00);
  // Only the low byte FD counts: 0x100 - 0xFD = 0x03.
  EXPECT_EQ(ChecksumOfSum(0x2FD), 0x03);
}

struct TRecordLineCase {
  const char* Name;
  THexRecordType Type;
  std::uint16_t Offset;
  std::vector<std::uint8_t> Data;
  TLetterCase LetterCase;
  const char* Line;
};

class RecordLines : public ::testing::TestWithParam<TRecordLineCase> {};

TEST_P(RecordLines, KnownAnswers) {
  const auto& c = GetParam();
  EXPECT_EQ(RecordLine(c.Type, c.Offset, c.Data, c.LetterCase), c.Line);
}

// The lower-case row has letters in offset and data, and its bytes sum to 0x1BB, giving checksum
// 45.
INSTANTIATE_TEST_SUITE_P(
    Table, RecordLines,
    ::testing::Values(
        TRecordLineCase{"EndRecord", rtEndOfFile, 0, {}, lcUpper, ":00000001FF"},
        TRecordLineCase{
            "ExtendedLinear", rtExtendedLinear, 0, {0x00, 0x01}, lcUpper, ":020000040001F9"},
        TRecordLineCase{
            "LowerCaseLettersAndChecksum", rtData, 0x42AB, {0xCD}, lcLower, ":0142ab00cd45"},
        TRecordLineCase{"OffsetHighByteFirst", rtData, 0x1234, {0x00}, lcUpper, ":0112340000B9"}),
    testing::CaseName);

// The count field is one byte, so 255 is the longest record it can state and 256 must throw rather
// than wrap to 00.
TEST(RecordLines, AtMost255DataBytes) {
  EXPECT_EQ(RecordLine(rtData, 0, std::vector<std::uint8_t>(255, 0), lcUpper).size(),
            RecordLineLength(255));
  EXPECT_THROW(RecordLine(rtData, 0, std::vector<std::uint8_t>(256, 0), lcUpper),
               std::length_error);
}

}  // namespace
}  // namespace weektimer
