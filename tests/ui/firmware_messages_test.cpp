// What the window says about each kind of finding, in Russian.
#include "ui/firmware_messages.h"

#include <gtest/gtest.h>

#include "firmware/eeprom_decode.h"
#include "tests/support/case_name.h"

namespace weektimer {
namespace {

struct TMessageCase {
  std::string Name;
  unsigned Offset;                    // in the region: HEX address - 0x4200
  std::optional<std::uint8_t> Value;  // nothing: the byte is missing
  std::string Text;
};

void PrintTo(const TMessageCase& row, std::ostream* out) { *out << row.Name; }

class FindingMessage : public ::testing::TestWithParam<TMessageCase> {};

TEST_P(FindingMessage, NamesTheItemAndTheValueInRussian) {
  const auto& row = GetParam();
  auto region = ImageRegion(BuildEepromImage({}));
  region.Bytes[row.Offset] = row.Value;
  const auto decode = DecodeEepromRegion(region);
  ASSERT_EQ(decode.Findings.size(), 1u);
  EXPECT_EQ(FindingText(decode.Findings[0]), row.Text);
}

INSTANTIATE_TEST_SUITE_P(
    Region, FindingMessage,
    ::testing::Values(
        TMessageCase{"OffTimeAboveADay", 2 * 0x06, 0x06,
                     "время отключения интервала 2 — 25:36, больше 23:59"},
        TMessageCase{"DayMaskBit7", 2 * 0x22, 0x80, "дни недели интервала 3 — 0x80, больше 0x7F"},
        TMessageCase{"StartTime", 2 * 0x29, 0x06, "время при сбросе — 25:36, больше 23:59"},
        TMessageCase{"CorrectionBelowTheRange", 2 * 0x2C, 0x64,
                     "коррекция −100 вне пределов −99…999"},
        TMessageCase{"MissingDays", 2 * 0x27, std::nullopt,
                     "нет байта EEPROM 0x424E: интервал 8, дни недели"},
        TMessageCase{"MissingCorrection", 2 * 0x2C, std::nullopt,
                     "нет байта EEPROM 0x4258: коррекция"},
        TMessageCase{"OddFiller", 2 * 0x2D, 0x00, "байт заполнителя 0x425A — 0x00 вместо 0xFF"},
        TMessageCase{"OddPadByte", 2 * 0x05 + 1, 0x12,
                     "байт 0x420B после байта EEPROM — 0x12 вместо 0x00"},
        TMessageCase{"MissingPadByte", 2 * 0x2F + 1, std::nullopt,
                     "нет байта 0x425F после байта EEPROM"}),
    testing::CaseName);

TEST(FindingMessage, AFileWithoutTheRegion) {
  const auto decode = DecodeEepromRegion(TEepromRegion{});
  ASSERT_EQ(decode.Findings.size(), 1u);
  EXPECT_EQ(FindingText(decode.Findings[0]),
            "в файле нет ни одного байта области EEPROM 0x4200…0x425F");
}

}  // namespace
}  // namespace weektimer
