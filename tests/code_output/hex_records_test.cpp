/*
 * Checks single HEX lines against known answers: data records cut from an EEPROM image, the end
 * record and the checksum they share. ImageWith builds each image from a few bytes, and
 * MakeDataRecord turns eight of its bytes into one line.
 */
#include "code_output/hex_records.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace weektimer {
namespace {

// Addresses not listed stay zero. An address must be below EepromSize, because raw[] does not
// check it.
TEepromImage ImageWith(std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes) {
  std::array<std::uint8_t, EepromSize> raw{};
  for (auto [address, value] : bytes) raw[address] = value;
  return TEepromImage::FromBytes(raw);
}

struct TRecordCase {
  const char* Name;
  TEepromImage Image;
  // Record r holds the EEPROM bytes 8r to 8r + 7, so address 0x2B is in record 5.
  unsigned Record;
  const char* Line;
};

class DataRecords : public testing::TestWithParam<TRecordCase> {};

TEST_P(DataRecords, KnownAnswers) {
  EXPECT_EQ(MakeDataRecord(GetParam().Image, GetParam().Record), GetParam().Line);
}

// Each EEPROM byte takes two data bytes, itself and then 00. Address 0x1F is the last byte of
// record 3: the line sums to 0x10 + 0x42 + 0x30 + 0xAB = 0x12D, and the checksum is 0x100 - 0x2D =
// 0xD3.
INSTANTIATE_TEST_SUITE_P(
    Table, DataRecords,
    testing::Values(
        // The header bytes alone sum to 0x52.
        TRecordCase{"AllZero", ImageWith({}), 0, ":1042000000000000000000000000000000000000AE"},
        TRecordCase{"Interval1HighByteFirst", ImageWith({{0, 0x01}, {1, 0xC2}, {2, 0x01}, {3, 0xEF}}), 0,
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
    [](const auto& info) { return info.param.Name; });

TEST(DataRecords, AddressesAndLengthOfAllSix) {
  const auto image = ImageWith({});
  // Eight EEPROM bytes fill 16 data bytes, so the address grows by 0x10 from record to record.
  const char* prefixes[] = {":10420000", ":10421000", ":10422000", ":10423000", ":10424000", ":10425000"};
  for (unsigned r = 0; r < DataRecordCount; ++r) {
    const auto line = MakeDataRecord(image, r);
    EXPECT_EQ(line.size(), DataRecordLength);
    EXPECT_EQ(line.substr(0, 9), prefixes[r]);
  }
  // Records count from 0, so 6 is the first number past the end.
  EXPECT_THROW(MakeDataRecord(image, 6), std::out_of_range);
  EXPECT_EQ(EndRecord, ":00000001FF");
}

TEST(RecordChecksum, TwosComplementOfTheLowByte) {
  const std::uint8_t endRecord[] = {0x00, 0x00, 0x00, 0x01};
  EXPECT_EQ(RecordChecksum(endRecord), 0xFF);
  const std::uint8_t sumsTo256[] = {0x80, 0x80};
  EXPECT_EQ(RecordChecksum(sumsTo256), 0x00);
  // Only the low byte 0xFD counts: 0x100 - 0xFD = 0x03.
  const std::uint8_t large[] = {0xFF, 0xFF, 0xFF};  // 0x2FD
  EXPECT_EQ(RecordChecksum(large), 0x03);
}

}  // namespace
}  // namespace weektimer
