// Files the window must not take settings from nor write into (firmware of
// another PIC16 or of a PIC18, half of a split-byte file, no Intel HEX at all), and what
// it says of the text PIC loaders never read, with the dialogs replaced.
#include "code_output/code_text.h"
#include "tests/support/case_name.h"
#include "tests/ui/firmware_file_fixture.h"

namespace weektimer::testing {
namespace {

// What gpasm writes for a PIC16F1827 program with its configuration words
// and EEPROM data at word 0xF000.
const std::string Enhanced =
    ":020000040000FA\n:0600000055308D000028C0\n:020000040001F9\n:02000E00E4FF0D\n"
    ":02001000FFDF10\n:0CE0000000001E0001002C0000000000C9\n:00000001FF\n";

// What gpasm writes for a PIC18F452 program with its configuration, movwf
// words at 0x4200 and EEPROM data at 0xF00000.
const std::string Pic18 =
    ":020000040000FA\n:06000000550E00EF00F0B8\n:08420000816E826E836EFCD713\n:020000040030CA\n"
    ":03000100220F0EBD\n:02000500018177\n:060008000FC00FE00F40E5\n:0200000400F00A\n"
    ":0400000001020304F2\n:00000001FF\n";

// The same without configuration or EEPROM, with its ID locations at
// 0x200000.
const std::string Pic18IdLocations =
    ":020000040000FA\n:06000000550E00EF00F0B8\n:020000040020DA\n:020000000102FB\n"
    ":00000001FF\n";

// The code file of FileSettings() with the high byte of every word 0x30, as
// where a 16K-word part has program words.
std::string ProgramWords() {
  // Starting from a valid region leaves the high bytes as the only thing wrong, so the refusal
  // must come from them.
  auto region = ImageRegion(BuildEepromImage(FileSettings()));
  // The odd offsets are the high bytes, which are 0x00 in EEPROM data. The first changed one is
  // offset 1, hence 0x4201 in the expected message.
  for (std::size_t i = 1; i < region.Bytes.size(); i += 2) region.Bytes[i] = 0x30;
  std::string text;
  // Six rows of 16 bytes cover the 96 bytes from 0x4200 to 0x425F; the last row, number 5, starts
  // at 0x4250.
  for (std::size_t row = 0; row < 6; ++row) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < 16; ++i) bytes.push_back(*region.Bytes[16 * row + i]);
    text +=
        RecordLine(rtData, static_cast<std::uint16_t>(0x4200 + 16 * row), bytes, lcUpper) + "\r\n";
  }
  // The end record is needed, as a file without one is turned down for that reason instead.
  return text + ":00000001FF\r\n";
}

struct TRefusedCase {
  std::string Name;
  // Part of the case because the name can decide: the bytes of SplitByteHalf are a valid code
  // file, refused only for the ending .hxl.
  std::string FileName;
  std::string Bytes;
  std::string Reason;  // the lines after the file's name
};

void PrintTo(const TRefusedCase& row, std::ostream* out) { *out << row.Name; }

std::vector<TRefusedCase> RefusedFiles() {
  const auto code = CodeText(MakeCode(BuildEepromImage(FileSettings())));
  const std::string enhanced =
      "это прошивка для PIC16 среднего класса с расширенным ядром (PIC16F1xxx): его EEPROM "
      "данных — по адресу 0x1E000, а настройки таймера лежат по адресу 0x4200 только на "
      "классических PIC16";
  return {
      {"EnhancedMidRange", "timer.hex", Enhanced, enhanced},
      {"Pic18", "timer.hex", Pic18,
       "это прошивка для PIC18: в ней конфигурация по адресу 0x300001, а настройки таймера лежат "
       "по адресу 0x4200 только на классических PIC16"},
      {"Pic18NamedAsASplitHalf", "timer.hxl", Pic18,
       "это прошивка для PIC18: в ней конфигурация по адресу 0x300001, а настройки таймера лежат "
       "по адресу 0x4200 только на классических PIC16"},
      {"AboveTheClassicRange", "timer.hex", Pic18IdLocations,
       "в файле данные за пределами адресов классических PIC16, по адресу 0x200000: это прошивка "
       "для другой микросхемы, а настройки таймера лежат по адресу 0x4200 только на классических "
       "PIC16"},
      {"ProgramWords", "timer.hex", ProgramWords(),
       "0x4201: в области EEPROM — слова программы, а не байты EEPROM: файл для другой "
       "микросхемы?"},
      {"SplitByteHalf", "timer.hxl", code,
       "файл похож на половину раздельного файла младших и старших байтов (INHX8S); выберите "
       "объединённый файл (INHX8M или INHX32)"},
      {"Empty", "timer.hex", "", "файл пуст"},
      {"NotIntelHex", "timer.hex", std::string("PK\x03\x04\x14\x00\x06\x00", 8) + "\n" + code,
       "это не файл Intel HEX (строка 1 не начинается с «:»)"},
      {"RecordAfterTheEnd", "timer.hex", code + ":0100000041BE\r\n",
       "строка 9: запись после записи конца файла в строке 8: два файла соединены? Загрузчики "
       "читают только до первой записи конца файла"},
      // Past the command line's limit, refused before it is read, as there.
      {"TooLarge", "timer.hex", code + std::string((std::size_t{17} << 20) - code.size(), '\n'),
       "17,0 МиБ — таких больших прошивок PIC16 не бывает (предел — 16 МиБ)"},
  };
}

class OpenRefusedFile : public FirmwareFileTest,
                        public ::testing::WithParamInterface<TRefusedCase> {};

TEST_P(OpenRefusedFile, SaysWhyAndChangesNoControl) {
  StartUp();
  // Taken after StartUp(), so any control that a partly read file had changed would show in the
  // comparison.
  const auto before = Controls();
  Open(GetParam().Bytes, GetParam().FileName);
  EXPECT_EQ(Controls(), before);
  ASSERT_EQ(toolkit_.Messages.size(), 1u);
  EXPECT_EQ(toolkit_.Messages[0].Text, "Настройки не загружены из файла\n" +
                                           (folder_ / GetParam().FileName).string() + ":\n" +
                                           GetParam().Reason);
}

INSTANTIATE_TEST_SUITE_P(Files, OpenRefusedFile, ::testing::ValuesIn(RefusedFiles()), CaseName);

class WriteRefusedFile : public FirmwareFileTest,
                         public ::testing::WithParamInterface<TRefusedCase> {};

// The refusal must come before the question: the user is never asked about a file that cannot be
// written.
TEST_P(WriteRefusedFile, AsksNothingAndWritesNothing) {
  StartUp();
  const auto file = folder_ / GetParam().FileName;
  WriteFileBytes(file, GetParam().Bytes);
  toolkit_.OpenAnswer = file.string();
  Click(window_->WriteButton());
  EXPECT_TRUE(toolkit_.Questions.empty());
  ASSERT_EQ(toolkit_.Messages.size(), 1u);
  EXPECT_EQ(toolkit_.Messages[0].Text,
            "Файл прошивки не записан:\n" + file.string() + "\n" + GetParam().Reason);
  EXPECT_EQ(ReadFileBytes(file), GetParam().Bytes);
  // The listing also rules out a backup, which would be made only for a real write.
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{GetParam().FileName}));
}

INSTANTIATE_TEST_SUITE_P(Files, WriteRefusedFile, ::testing::ValuesIn(RefusedFiles()), CaseName);

TEST_F(FirmwareFileTest, WhatLoadersDoNotReadLoadsTheSettingsWithAWord) {
  StartUp();
  const auto code = CodeText(MakeCode(BuildEepromImage(FileSettings())));
  const auto text =
      "\xEF\xBB\xBF" + Replaced(code, ":10425000", "\r\n:10425000") + ";CRC=1C5A\r\n\x1A";
  Open(text);
  // All of these are warnings only: the settings must arrive complete.
  EXPECT_EQ(SummaryLine(), SummaryOf(FileSettings()));
  ASSERT_EQ(toolkit_.Messages.size(), 1u);
  EXPECT_EQ(toolkit_.Messages[0].Text,
            "Настройки загружены из файла\n" + (folder_ / "firmware.hex").string() +
                ",\nно в нём:\n"
                "строка 1 начинается с метки порядка байтов UTF-8, которую загрузчики PIC не "
                "читают\n"
                "строка 1: не запись Intel HEX (вставленный заголовок?)\n"
                "строка 7 пустая: некоторые загрузчики (gpsim) на ней останавливаются\n"
                "строка 10: текст после записи конца файла в строке 9; загрузчики его не читают");
}

TEST_F(WriteFirmware, TheByteOrderMarkGoesAndWhatFollowsTheEndStays) {
  StartUp();
  // The trailer mixes line ends with the firmware's plain \n and closes with a control byte, so
  // any tidying of it would show below.
  const std::string trailer = ";CRC=1C5A CREATED=2026-12-21\r\n\x1A";
  original_ = "\xEF\xBB\xBF" + original_ + trailer;
  WriteFileBytes(firmware_, original_);
  Click(window_->WriteButton());
  ASSERT_EQ(toolkit_.Questions.size(), 1u);
  EXPECT_NE(toolkit_.Questions[0].Text.find(
                "\nМетка порядка байтов UTF-8 в начале файла будет удалена.\n"),
            std::string::npos)
      << toolkit_.Questions[0].Text;
  const auto written = ReadFileBytes(firmware_);
  EXPECT_FALSE(written.starts_with("\xEF\xBB\xBF"));
  // What follows the end record is compared byte for byte, including its own line ends.
  EXPECT_TRUE(written.ends_with(":00000001FF\n" + trailer)) << written;
  // The backup still has the mark, because it is the file as it was and not the text after
  // removal.
  EXPECT_EQ(ReadFileBytes(backup_), original_);
}

}  // namespace
}  // namespace weektimer::testing
