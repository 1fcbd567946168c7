// What the window says about each kind of finding, in Russian.
#include <gtest/gtest.h>

#include "firmware/eeprom_decode.h"
#include "tests/support/case_name.h"
#include "ui/captions.h"

namespace weektimer {
namespace {

// Checks the Russian wording at its source, without a window: the first table spoils one byte of a
// default EEPROM region, decodes it and turns the single finding into text, while the second hands
// refusals straight to the text function. A region with no bytes at all is tested apart, since it
// gives one finding for the whole and not one for each byte.
struct TMessageCase {
  std::string Name;
  // EEPROM byte n is at 2 * n and its pad byte at 2 * n + 1, which is why the rows are written as
  // products.
  unsigned Offset;                    // in the region: HEX address - 0x4200
  std::optional<std::uint8_t> Value;  // nothing: the byte is missing
  std::string Text;
};

void PrintTo(const TMessageCase& row, std::ostream* out) { *out << row.Name; }

class FindingMessage : public ::testing::TestWithParam<TMessageCase> {};

TEST_P(FindingMessage, NamesTheItemAndTheValueInRussian) {
  const auto& row = GetParam();
  // Starts from the default settings, whose image decodes without findings, so the one found below
  // comes from the changed byte.
  auto region = ImageRegion(BuildEepromImage({}));
  region.Bytes[row.Offset] = row.Value;
  const auto decode = DecodeEepromRegion(region);
  // Exactly one finding: a spoiled byte must not be reported twice, for instance both as a byte
  // and as part of a two-byte value, and the next line needs the element.
  ASSERT_EQ(decode.Findings.size(), 1u);
  EXPECT_EQ(FindingText(decode.Findings[0]), row.Text);
}

// Times and the correction take two bytes, high byte first, and a row changes one of them. A high
// byte of 0x06 over a low byte of 0x00 is 1536 minutes, or 25:36. The default correction is stored
// as 0x8000; with 0x64 as its low byte it is 0x8064, which is 100 above and so reads as −100. The
// texts use the typographic minus, not a hyphen.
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

// All the bytes of a default region are missing. A plain TEST can share the name FindingMessage
// because the parameterized suite is registered under the prefix Region/.
TEST(FindingMessage, AFileWithoutTheRegion) {
  const auto decode = DecodeEepromRegion(TEepromRegion{});
  ASSERT_EQ(decode.Findings.size(), 1u);
  EXPECT_EQ(FindingText(decode.Findings[0]),
            "в файле нет ни одного байта области EEPROM 0x4200…0x425F");
}

struct TRefusalCase {
  std::string Name;
  // The kind, followed in some rows by the address to be named in the text. Rows that give the
  // kind alone expect a text that doesn't depend on an address from the file.
  TFileRefusal Refusal;
  std::string Text;
};

void PrintTo(const TRefusalCase& row, std::ostream* out) { *out << row.Name; }

class RefusalMessage : public ::testing::TestWithParam<TRefusalCase> {};

// No file is read here, so the table tests the wording and not the rules by which a file is
// refused.
TEST_P(RefusalMessage, SaysWhyTheFileIsNotTakenInRussian) {
  EXPECT_EQ(FileRefusalText(GetParam().Refusal), GetParam().Text);
}

// The two PIC18 rows have the same kind, and the address decides the wording: 0x300001 is called
// configuration and 0xF00000 data EEPROM. A change to how that text is chosen needs both rows.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusalMessage,
    ::testing::Values(
        TRefusalCase{"Empty", {frEmpty}, "файл пуст"},
        TRefusalCase{
            "NotIntelHex", {frNotIntelHex}, "это не файл Intel HEX (строка 1 не начинается с «:»)"},
        TRefusalCase{"ByteOrderMark",
                     {frByteOrderMark},
                     "строка 1 начинается с метки порядка байтов UTF-8, которую загрузчики PIC "
                     "не читают"},
        TRefusalCase{"EnhancedMidRange",
                     {frEnhancedMidRange},
                     "это прошивка для PIC16 среднего класса с расширенным ядром (PIC16F1xxx): "
                     "его EEPROM данных — по адресу 0x1E000, а настройки таймера лежат по адресу "
                     "0x4200 только на классических PIC16"},
        TRefusalCase{"Pic18Configuration",
                     {frPic18, 0x300001},
                     "это прошивка для PIC18: в ней конфигурация по адресу 0x300001, а настройки "
                     "таймера лежат по адресу 0x4200 только на классических PIC16"},
        TRefusalCase{"Pic18Eeprom",
                     {frPic18, 0xF00000},
                     "это прошивка для PIC18: в ней EEPROM данных по адресу 0xF00000, а "
                     "настройки таймера лежат по адресу 0x4200 только на классических PIC16"},
        TRefusalCase{"AboveTheClassicRange",
                     {frAboveClassic, 0x20000},
                     "в файле данные за пределами адресов классических PIC16, по адресу 0x20000: "
                     "это прошивка для другой микросхемы, а настройки таймера лежат по адресу "
                     "0x4200 только на классических PIC16"},
        TRefusalCase{"SplitBytes",
                     {frSplitBytes},
                     "файл похож на половину раздельного файла младших и старших байтов "
                     "(INHX8S); выберите объединённый файл (INHX8M или INHX32)"},
        TRefusalCase{"ProgramWords",
                     {frProgramWords, 0x4201},
                     "0x4201: в области EEPROM — слова программы, а не байты EEPROM: файл для "
                     "другой микросхемы?"}),
    testing::CaseName);

}  // namespace
}  // namespace weektimer
