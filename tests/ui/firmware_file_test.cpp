// Opening a firmware or code file into the window and writing the window's
// settings into a firmware file, with the dialogs and the question replaced.
#include "code_output/code_text.h"
#include "tests/firmware/bad_hex_files.h"
#include "tests/firmware/outside_region.h"
#include "tests/support/case_name.h"
#include "tests/ui/firmware_file_fixture.h"

namespace weektimer::testing {
namespace {

// Drives the window through a toolkit that stands in for the real dialogs: a test sets the answers
// to give, clicks a button or drops a file, then compares the controls, the recorded dialogs,
// questions and messages, and the bytes on disk. StartUp has to come before a write, because until
// then the window has no image. The first tests load settings from good, odd and refused files;
// the later ones write settings into a firmware or save code over it, checking which question is
// asked and what is left in the folder. The recorded lists grow with each click, so tests check
// their size, clear them or take the last entry.
struct TOpenCase {
  std::string Name;
  std::string Bytes;
};

void PrintTo(const TOpenCase& row, std::ostream* out) { *out << row.Name; }

class OpenFile : public FirmwareFileTest, public ::testing::WithParamInterface<TOpenCase> {};

TEST_P(OpenFile, EveryControlTakesTheFilesSettings) {
  StartUp();
  // Held as a copy, so that the passes Open causes can't change it. Subtracting it removes what
  // StartUp had already counted.
  const TPassCounts before = window_->PassCounts();
  Open(GetParam().Bytes);
  // One pass for the whole load, not one for each control it writes.
  const TPassCounts& after = window_->PassCounts();
  // The four differences are compared as one vector, so a failure prints them all together and
  // shows which kind of pass ran too often or not at all.
  EXPECT_EQ(
      std::vector<int>(
          {after.FromIntervals - before.FromIntervals, after.FromStartTime - before.FromStartTime,
           after.FromCorrection - before.FromCorrection, after.CodeRebuilds - before.CodeRebuilds}),
      std::vector<int>({1, 1, 1, 1}));
  // ASSERT and not EXPECT, because the next line indexes the list and must not run when it is
  // empty.
  ASSERT_EQ(toolkit_.OpenDialogs.size(), 1u);
  const auto& dialog = toolkit_.OpenDialogs[0];
  EXPECT_EQ(dialog.Title, "Загрузка конфигурации");
  ASSERT_EQ(dialog.Filters.size(), 2u);
  EXPECT_EQ(dialog.Filters[0].Name, "Файлы HEX и кода");
  EXPECT_EQ(dialog.Filters[0].Pattern, "*.hex *.txt");
  EXPECT_EQ(dialog.Filters[1].Pattern, "*");
  // No file has been opened before this dialog, so it starts in the current folder. The end of the
  // test shows how the load changes that.
  EXPECT_EQ(dialog.InitialFolder, ".");
  // The streamed text is evaluated when the expectation fails, that is, when the list has an
  // element, so indexing it here doesn't read past an empty list.
  EXPECT_TRUE(toolkit_.Messages.empty()) << toolkit_.Messages[0].Text;

  EXPECT_EQ(SummaryLine(), SummaryOf(FileSettings()));
  EXPECT_EQ(CodeLines(), CodeOf(FileSettings()));
  const auto shown = Controls();
  // Five controls for an interval: hour and minute on, hour and minute off, then the day mask. The
  // ten values are therefore 7:30 to 8:15 on the first five days, and 22:00 to 6:00 on the last
  // two.
  EXPECT_EQ(
      std::vector<std::string>(shown.begin(), shown.begin() + 10),
      (std::vector<std::string>{"7", "30", "8", "15", "xxxxx..", "22", "0", "6", "0", ".....xx"}));
  EXPECT_EQ(std::vector<std::string>(shown.end() - 4, shown.end()),
            (std::vector<std::string>{"6", "6", "7", "-12"}));
  // Interval 2 runs from 22:00 to 6:00, so its on time is later than its off time. The load has to
  // refresh the statuses too, not just the fields, and such intervals load without a message.
  EXPECT_EQ(window_->IntervalPanel(2).ShownStatus(), stOnAfterOff);
  EXPECT_EQ(window_->IntervalPanel(5).ShownStatus(), stOnEqualsOff);
  EXPECT_EQ(window_->IntervalPanel(8).ShownStatus(), stNoDays);

  // The next dialog of any of the three opens in that folder.
  toolkit_.DialogAnswer.reset();
  // With its answer reset the save dialog counts as cancelled: the click records where the dialog
  // would have opened and no file is saved.
  Click(window_->SaveButton());
  // Save dialogs are recorded in Dialogs and open dialogs in OpenDialogs, so the earlier load
  // isn't counted here.
  ASSERT_EQ(toolkit_.Dialogs.size(), 1u);
  EXPECT_EQ(toolkit_.Dialogs[0].InitialFolder, folder_.Path().string());
}

// Both rows carry the same settings, once inside a whole firmware and once as the text the window
// saves, so a single set of expectations covers both forms.
INSTANTIATE_TEST_SUITE_P(
    Files, OpenFile,
    ::testing::Values(TOpenCase{"FirmwareFile", FirmwareText(BuildEepromImage(FileSettings()))},
                      TOpenCase{"SavedCodeFile",
                                CodeText(MakeCode(BuildEepromImage(FileSettings())))}),
    CaseName);

// Findings that don't make the settings unreadable must not stop the load: the settings are shown
// in full and the findings come together in one warning, the text line first and then the bytes by
// rising address.
TEST_F(FirmwareFileTest, WarningsLoadTheSettingsAndAreListedInOneMessage) {
  StartUp();
  // The pad byte at 0x4259 and the last filler byte odd, and a heading
  // pasted before their row.
  auto region = ImageRegion(BuildEepromImage(FileSettings()));
  // An EEPROM byte takes two HEX addresses, the value at the even one and its pad at the odd one.
  // Offset 0x59 is thus the pad at 0x4259, expected to be 0x00, and 0x5E is the value of EEPROM
  // byte 0x2F at 0x425E, expected to be 0xFF.
  region.Bytes[0x59] = 0x01;
  region.Bytes[0x5E] = 0x00;
  std::vector<std::uint8_t> lastRow;
  // The bytes are optional, since a file may lack some. Dereferencing them needs no check here
  // because the region comes from a complete image.
  for (std::size_t i = 0x50; i < 0x60; ++i) lastRow.push_back(*region.Bytes[i]);
  // Lines[0] is the heading, so Lines[6] is the sixth data row, the one at 0x4250. RecordLine
  // computes a checksum for the altered bytes; with the old checksum the reader would refuse the
  // file and no warning would be reached. The new text ends without a line break because the one
  // after the replaced row is still there.
  const auto text = Replaced(FirmwareText(BuildEepromImage(FileSettings())),
                             MakeCode(BuildEepromImage(FileSettings())).Lines[6],
                             "Вставлено\r\n" + RecordLine(rtData, 0x4250, lastRow, lcUpper));
  Open(text);
  EXPECT_EQ(SummaryLine(), SummaryOf(FileSettings()));
  ASSERT_EQ(toolkit_.Messages.size(), 1u);
  const auto& message = toolkit_.Messages[0];
  EXPECT_EQ(message.Title, "Загрузка конфигурации");
  EXPECT_EQ(message.Kind, mkWarning);
  EXPECT_EQ(message.Text, "Настройки загружены из файла\n" + (folder_ / "firmware.hex").string() +
                              ",\nно в нём:\n"
                              "строка 10: не запись Intel HEX (вставленный заголовок?)\n"
                              "байт 0x4259 после байта EEPROM — 0x01 вместо 0x00\n"
                              "байт заполнителя 0x425E — 0x00 вместо 0xFF");
}

// A drop takes the same path as the button from the reading onwards, so the settings must match
// those of an opened file, while no dialog may appear.
TEST_F(FirmwareFileTest, AFileDroppedOntoTheWindowOpensAsThroughTheButton) {
  StartUp();
  WriteFileBytes(folder_ / "dropped.txt", CodeText(MakeCode(BuildEepromImage(FileSettings()))));
  DropFile(folder_ / "dropped.txt");
  // This is what tells the drop from the button: the path comes with the drop and the user isn't
  // asked for it.
  EXPECT_TRUE(toolkit_.OpenDialogs.empty());
  EXPECT_TRUE(toolkit_.Messages.empty());
  EXPECT_EQ(SummaryLine(), SummaryOf(FileSettings()));
}

struct TBadFileCase {
  std::string Name;
  std::string Bytes;
  std::string Problems;  // the lines after the file's name
};

void PrintTo(const TBadFileCase& row, std::ostream* out) { *out << row.Name; }

// The text of a file the reader refuses, from the firmware tests' table.
std::string BadHex(const std::string& name) {
  // Looked up by name and not by position, so the firmware tests can reorder or extend their table
  // without changing which text a row here gets.
  for (const auto& file : test::BadHexFiles())
    if (file.Name == name) return file.Text;
  // A name that isn't in the table is reported while the parameters are being built, before the
  // case that wanted it runs. The empty text returned lets the rest of the table be finished.
  ADD_FAILURE() << "no bad HEX file " << name;
  return {};
}

// Rows come from three sources: the code text with a line changed or cut, images with some EEPROM
// bytes replaced, and the firmware tests' table. ImageWith counts in EEPROM bytes: interval 3 has
// its on time at 8 and its off time at 10, high byte first, so 0x05A0 is 1440 minutes, or 24:00,
// and 0x05A9 is 24:09. A correction is stored as 0x8000 minus its value, so 0x7B50 reads as 1200.
// The byte 0x7F stands in a literal of its own, because a hex escape would swallow the digits
// after it.
std::vector<TBadFileCase> BadFiles() {
  const auto settings = FileSettings();
  const auto code = CodeText(MakeCode(BuildEepromImage(settings)));
  const auto rows = MakeCode(BuildEepromImage(settings)).Lines;
  return {
      {"BadChecksum", Replaced(code, rows[2], rows[2].substr(0, 41) + "00"),
       "строка 3: неверная контрольная сумма 0x00, ожидалась 0x" + rows[2].substr(41)},
      {"MissingRow", Replaced(code, rows[3] + "\r\n", ""),
       "нет байта EEPROM 0x4220: интервал 5, время включения\n"
       "нет байта EEPROM 0x4224: интервал 5, время отключения\n"
       "нет байта EEPROM 0x4228: интервал 6, время включения\n"
       "нет байта EEPROM 0x422C: интервал 6, время отключения"},
      {"OnTimeOfTheNextDay", CodeText(MakeCode(ImageWith(settings, 8, {0x05, 0xA0}))),
       "время включения интервала 3 — 24:00, больше 23:59"},
      // A minute of two digits, and one below 10.
      {"OnTimeTenPastTheDay", CodeText(MakeCode(ImageWith(settings, 8, {0x05, 0xAA}))),
       "время включения интервала 3 — 24:10, больше 23:59"},
      {"OffTimeNinePastTheDay", CodeText(MakeCode(ImageWith(settings, 10, {0x05, 0xA9}))),
       "время отключения интервала 3 — 24:09, больше 23:59"},
      {"CorrectionOutOfRange", FirmwareText(ImageWith(settings, 0x2B, {0x7B, 0x50})),
       "коррекция 1200 вне пределов −99…999"},
      {"StartWeekdayEight", CodeText(MakeCode(ImageWith(settings, 0x28, {0x07}))),
       "день недели при сбросе — 7, больше 6"},
      {"NoEndRecord", code.substr(0, code.find(":00000001FF")),
       "строка 7: нет записи конца файла (:00000001FF)"},
      // Each of the reader's refusals says as much as the command line's.
      {"ChecksumAfterAHeading", BadHex("BadChecksum"),
       "строка 2: неверная контрольная сумма 0xBF, ожидалась 0xBE"},
      {"NonHexCharacter", BadHex("NonHexCharacter"),
       "строка 1, столбец 10: «G» — не шестнадцатеричная цифра"},
      // The first character that prints, and the one after the last.
      {"BlankInsideRecord", BadHex("BlankInsideRecord"),
       "строка 1, столбец 10: « » — не шестнадцатеричная цифра"},
      {"DeleteCharacter",
       ":0100\x7F"
       "0041BE\n:00000001FF\n",
       "строка 1, столбец 6: байт 0x7F — не шестнадцатеричная цифра"},
      {"ControlCharacter", BadHex("ControlCharacter"),
       "строка 1, столбец 6: байт 0x01 — не шестнадцатеричная цифра"},
      {"OddDigits", BadHex("OddDigits"), "строка 1: нечётное число шестнадцатеричных цифр (11)"},
      {"TooShort", BadHex("TooShort"),
       "строка 1: запись слишком короткая: в ней байтов — 4, а нужно не меньше 5"},
      {"ByteCountTooLarge", BadHex("ByteCountTooLarge"),
       "строка 1: число байтов записи 0x02 не совпадает со строкой: байтов данных в ней — 1"},
      {"UnknownType", BadHex("UnknownType"), "строка 1: неизвестный тип записи 0x06"},
      {"SegmentRecordWrongCount", BadHex("SegmentRecordWrongCount"),
       "строка 1: неверная запись расширенного адреса сегмента: в ней должны быть число байтов 2 "
       "и смещение 0000"},
      {"LinearRecordWithOffset", BadHex("LinearRecordWithOffset"),
       "строка 1: неверная запись расширенного линейного адреса: в ней должны быть число байтов "
       "2 и смещение 0000"},
      {"TwoValuesForOneAddress", BadHex("TwoValuesEarlierLineHigherAddress"),
       "строка 2: адрес 0x0005 задан здесь как 0x04, а в строке 1 — как 0x43"},
      {"TwoValuesBelow0x10", BadHex("TwoValuesBelow0x10"),
       "строка 2: адрес 0x0001 задан здесь как 0x05, а в строке 1 — как 0x02"},
      {"TwoValuesThroughDifferentBases", BadHex("TwoValuesThroughDifferentBases"),
       "строка 4: адрес 0x10000 задан здесь как 0x22, а в строке 2 — как 0x11"},
      // The second byte of both records lies past 32 bits.
      {"TwoValuesPast32Bits", ":02000004FFFFFC\n:02FFFF000102FD\n:02FFFF000103FC\n:00000001FF\n",
       "строка 3: адрес 0x100000000 задан здесь как 0x03, а в строке 2 — как 0x02"},
      {"LineTooLong", BadHex("RecordLineTooLong"),
       "строка 1: строка длиннее 1024 символов (в записи Intel HEX их не больше 521)"},
  };
}

class OpenBadFile : public FirmwareFileTest, public ::testing::WithParamInterface<TBadFileCase> {};

// A refused file must leave the window as it was, even where part of it could be read. The same
// checks serve for files the reader rejects and for readable ones whose settings are out of range
// or incomplete.
TEST_P(OpenBadFile, NamesEachProblemAndChangesNoControl) {
  StartUp();
  // An edit made by hand before the load, so that a window reset to its starting values would fail
  // the comparison as surely as one filled in part from the file. The select-all key makes the
  // typed digit replace the field's text.
  Type(window_->IntervalPanel(4).TimeField(ifOffMinute), std::string(1, KeySelectAll) + "5");
  const auto before = Controls();
  const auto summary = SummaryLine();
  const auto code = CodeLines();
  // Taken after the typing, so that a pass caused by the edit isn't counted against the load.
  const auto counts = window_->PassCounts().FromIntervals;

  Open(GetParam().Bytes);
  EXPECT_EQ(Controls(), before);
  EXPECT_EQ(SummaryLine(), summary);
  EXPECT_EQ(CodeLines(), code);
  // Equal controls could also come from writing values and putting them back. An unchanged count
  // shows that no interval pass was run.
  EXPECT_EQ(window_->PassCounts().FromIntervals, counts);
  ASSERT_EQ(toolkit_.Messages.size(), 1u);
  EXPECT_EQ(toolkit_.Messages[0].Text, "Настройки не загружены из файла\n" +
                                           (folder_ / "firmware.hex").string() + ":\n" +
                                           GetParam().Problems);
}

INSTANTIATE_TEST_SUITE_P(Files, OpenBadFile, ::testing::ValuesIn(BadFiles()), CaseName);

// Covers failures to read at all, as opposed to contents that are refused: a path where nothing
// exists and a path that names a folder.
TEST_F(FirmwareFileTest, AFileThatCannotBeReadIsNamedWithTheReason) {
  StartUp();
  const auto summary = SummaryLine();
  for (const auto& [path, reason] : {std::pair{folder_ / "missing.hex", "такого файла нет"},
                                     std::pair{folder_.Path(), "это папка"}}) {
    // Cleared for each path, so that the size checked below counts this click's message alone.
    toolkit_.Messages.clear();
    // The answer is set directly and not through Open, which would first write a file at the path
    // and so remove the failure under test.
    toolkit_.OpenAnswer = path.string();
    Click(window_->OpenButton());
    ASSERT_EQ(toolkit_.Messages.size(), 1u);
    EXPECT_EQ(toolkit_.Messages[0].Text,
              "Настройки не загружены из файла\n" + path.string() + ":\n" + reason);
    EXPECT_EQ(SummaryLine(), summary);
  }
}

// The whole course of a successful write: dialog, question, backup, new contents and final
// message. The question's answer isn't set here, so the toolkit's default, yes, applies.
TEST_F(WriteFirmware, AskedYesKeepsTheOldFileAndChangesOnlyTheRegion) {
  StartUp();
  // A backup from before must give way to the current file. Without this line the test would pass
  // even if an existing backup were kept.
  WriteFileBytes(backup_, "an older backup");
  // Gives the write something to change; when the file already holds the window's settings no
  // question is asked.
  Type(window_->IntervalPanel(2).TimeField(ifOnHour), std::string(1, KeySelectAll) + "7");
  Click(window_->WriteButton());

  ASSERT_EQ(toolkit_.OpenDialogs.size(), 1u);
  const auto& dialog = toolkit_.OpenDialogs[0];
  EXPECT_EQ(dialog.Title, "Запись в файл прошивки");
  ASSERT_EQ(dialog.Filters.size(), 2u);
  EXPECT_EQ(dialog.Filters[0].Name, "Файлы HEX");
  EXPECT_EQ(dialog.Filters[0].Pattern, "*.hex");
  ASSERT_EQ(toolkit_.Questions.size(), 1u);
  EXPECT_EQ(toolkit_.Questions[0].Title, "Запись в файл прошивки");
  EXPECT_EQ(toolkit_.Questions[0].Text, "Записать настройки в файл прошивки?\n" +
                                            firmware_.string() +
                                            "\nизменится строк: 2, добавится записей: 0"
                                            "\nПрежняя версия сохранится в файле\n" +
                                            backup_.string());

  // The backup is compared byte for byte, line ends included, since it is what the user goes back
  // to.
  EXPECT_EQ(ReadFileBytes(backup_), original_);
  const auto written = ReadFileBytes(firmware_);
  const auto file = ReadHexFile(written);
  // Three views of the result: the region holds the window's image, the bytes outside it are those
  // of the old file, and the text is exactly what PatchFirmware gives. The first two would hold
  // even if the records were laid out anew; the third wouldn't.
  EXPECT_EQ(ReadEepromRegion(file), ImageRegion(*window_->Image()));
  EXPECT_EQ(test::BytesOutsideRegion(file), test::BytesOutsideRegion(ReadHexFile(original_)));
  EXPECT_EQ(written, PatchFirmware(ReadHexFile(original_), *window_->Image()).Text());
  EXPECT_EQ(Message(), "Настройки записаны в файл прошивки\n" + firmware_.string() +
                           "\nПрежняя версия сохранена в файле\n" + backup_.string());
  EXPECT_EQ(toolkit_.Messages[0].Kind, mkInformation);
  // Writing into a real firmware is what the button is for, so Enter accepts it. The code-file
  // tests further down expect the opposite default.
  EXPECT_FALSE(toolkit_.Questions[0].DefaultNo);
  // The full list of names also shows that no temporary file is left behind.
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"timer.hex", "timer.hex.bak"}));
}

// The backup belongs to the write and not to the question, so after a no the folder must hold the
// firmware alone, with its bytes unchanged.
TEST_F(WriteFirmware, AskedNoWritesNothing) {
  StartUp();
  toolkit_.QuestionAnswer = false;
  Click(window_->WriteButton());
  EXPECT_EQ(toolkit_.Questions.size(), 1u);
  EXPECT_TRUE(toolkit_.Messages.empty());
  EXPECT_EQ(ReadFileBytes(firmware_), original_);
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"timer.hex"}));
}

// The question counts its changed lines from the file as it was read. If another program replaces
// the file before the answer, writing the result would lose that program's version, so the write
// is given up and no backup is made.
TEST_F(WriteFirmware, AFileChangedWhileTheQuestionWasOpenIsNotOverwritten) {
  StartUp();
  // An end record by itself is well-formed Intel HEX, so the refusal must come from the change and
  // not from a reading error.
  const std::string meanwhile = ":00000001FF\n";
  // Runs while the question is open, between the window's first reading of the file and the yes
  // that follows.
  toolkit_.WhileAsking = [&] { WriteFileBytes(firmware_, meanwhile); };
  Click(window_->WriteButton());
  EXPECT_EQ(Message(), "Файл прошивки не записан:\n" + firmware_.string() +
                           "\nфайл изменился, пока был открыт вопрос");
  EXPECT_EQ(ReadFileBytes(firmware_), meanwhile);
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"timer.hex"}));
}

TEST_F(WriteFirmware, TheSettingsAlreadyThereAskNothingAndWriteNothing) {
  StartUp();
  // Loading the firmware itself makes the window's settings equal to those in the file, which
  // leaves nothing to write.
  Open(original_, "timer.hex");
  // Drops whatever the load may have said, so that the message checked below is the write's.
  toolkit_.Messages.clear();
  Click(window_->WriteButton());
  EXPECT_TRUE(toolkit_.Questions.empty());
  EXPECT_EQ(Message(), "В файле прошивки уже записаны эти настройки:\n" + firmware_.string() +
                           "\nФайл не изменён.");
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"timer.hex"}));
}

// Text before the end record is dropped on writing, and the question says so beforehand; text
// after that record is neither counted nor removed. That is why the count is 1 although two lines
// are added.
TEST_F(WriteFirmware, LinesThatAreNoRecordsAreNamedAndLeftOut) {
  StartUp();
  // The fixture's original_ is changed along with the file, so that the backup can be compared
  // with what was really on disk.
  original_ = "Замените эти строки\n" + original_ + "; the end\n";
  WriteFileBytes(firmware_, original_);
  Click(window_->WriteButton());
  ASSERT_EQ(toolkit_.Questions.size(), 1u);
  EXPECT_NE(toolkit_.Questions[0].Text.find(
                "\nСтроки, которые не являются записями Intel HEX, будут удалены: 1.\n"),
            std::string::npos)
      << toolkit_.Questions[0].Text;
  const auto bytes = ReadFileBytes(firmware_);
  const auto written = ReadHexFile(bytes);
  EXPECT_TRUE(std::none_of(written.Lines().begin(), written.Lines().end(),
                           [](const THexLine& line) { return line.IsText(); }));
  // What follows the end record no loader reads: it stays.
  EXPECT_TRUE(bytes.ends_with(":00000001FF\n; the end\n")) << bytes;
  // The lines left out of the firmware are still in the backup, so the user can get them back.
  EXPECT_EQ(ReadFileBytes(backup_), original_);
}

TEST_F(WriteFirmware, AFileThatIsNoIntelHexIsNamedWithItsLine) {
  StartUp();
  // The record's bytes 02, 40, 0E, 00, 72 and 3F add up to 0x101. The checksum brings the low byte
  // of the sum to zero, so it must be 0xFF, and 0xFE makes the record wrong.
  original_ = Replaced(original_, ":02400E00723FFF", ":02400E00723FFE");
  WriteFileBytes(firmware_, original_);
  Click(window_->WriteButton());
  // The file is read before the question, so a bad one is reported without asking for a decision
  // that couldn't be carried out.
  EXPECT_TRUE(toolkit_.Questions.empty());
  EXPECT_EQ(Message(), "Файл прошивки не записан:\n" + firmware_.string() +
                           "\nстрока 4: неверная контрольная сумма 0xFE, ожидалась 0xFF");
  EXPECT_EQ(toolkit_.Messages[0].Kind, mkError);
  EXPECT_EQ(ReadFileBytes(firmware_), original_);
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"timer.hex"}));
}

TEST_F(WriteFirmware, AfterALoadTheDialogStartsAtTheLoadedFile) {
  StartUp();
  Open(original_, "loaded.hex");
  // Makes the write dialog a cancelled one: it is recorded with its starting folder and name, and
  // nothing is written.
  toolkit_.OpenAnswer.reset();
  Click(window_->WriteButton());
  // Open goes through the open button and records the first dialog; the second is the write
  // button's.
  ASSERT_EQ(toolkit_.OpenDialogs.size(), 2u);
  EXPECT_EQ(toolkit_.OpenDialogs[1].InitialFolder, folder_.Path().string());
  EXPECT_EQ(toolkit_.OpenDialogs[1].InitialFileName, "loaded.hex");
  // A file that loads nothing is not offered.
  Open("no hex at all", "broken.hex");
  // The failed load has recorded a dialog too, so the one to look at is the last. It still offers
  // the file that was last loaded with success.
  Click(window_->WriteButton());
  EXPECT_EQ(toolkit_.OpenDialogs.back().InitialFileName, "loaded.hex");
}

// A code file opened, the correction changed, then the write button with
// Enter in the dialog and Enter at the question: the code file stays whole.
class WriteAfterACodeFile : public WriteFirmware {
 protected:
  void OpenCodeAndChange() {
    StartUp();
    code_ = CodeText(MakeCode(BuildEepromImage(FileSettings())));
    Open(code_, "code.txt");
    // Without this edit the window would hold just what the code file holds, and there would be
    // nothing to write into it.
    Type(window_->CorrectionPanel().CorrectionField(), std::string(1, KeySelectAll) + "40");
    // Answers the write dialog with the code file itself, the choice the tests of this class are
    // about.
    toolkit_.OpenAnswer = (folder_ / "code.txt").string();
  }
  // The text as it was opened, for comparing the file after a no and the backup after a yes.
  std::string code_;
};

// The folder is useful after loading a code file, but its name isn't: offered in a dialog for
// firmware, it could be accepted with a single Enter.
TEST_F(WriteAfterACodeFile, TheDialogOffersItsFolderButNoName) {
  OpenCodeAndChange();
  Click(window_->WriteButton());
  ASSERT_EQ(toolkit_.OpenDialogs.size(), 2u);
  const auto& dialog = toolkit_.OpenDialogs[1];
  EXPECT_EQ(dialog.InitialFolder, folder_.Path().string());
  EXPECT_EQ(dialog.InitialFileName, "");
  EXPECT_EQ(dialog.Filters[0].Name, "Файлы HEX");
  // A firmware loaded after it is offered again.
  Open(original_, "loaded.hex");
  Click(window_->WriteButton());
  EXPECT_EQ(toolkit_.OpenDialogs.back().InitialFileName, "loaded.hex");
}

// The target holds nothing but EEPROM records and a heading, so it can't be a whole firmware. The
// question says so, warns that the heading will go, and makes Enter mean no.
TEST_F(WriteAfterACodeFile, WritingIntoItAsksWithNoTheDefault) {
  OpenCodeAndChange();
  toolkit_.QuestionAnswer = false;
  Click(window_->WriteButton());
  ASSERT_EQ(toolkit_.Questions.size(), 1u);
  EXPECT_TRUE(toolkit_.Questions[0].DefaultNo);
  EXPECT_EQ(toolkit_.Questions[0].Title, "Запись в файл прошивки");
  const auto code = (folder_ / "code.txt").string();
  EXPECT_EQ(toolkit_.Questions[0].Text,
            code +
                " — это файл кода, а не прошивка: в нём нет ничего, кроме записей EEPROM и "
                "заголовка.\nВсё равно записать в него настройки? Заголовок будет удалён."
                "\nЧтобы записать настройки в прошивку, выберите её файл.\nПрежняя версия "
                "сохранится в файле\n" +
                code + ".bak");
  EXPECT_TRUE(toolkit_.Messages.empty());
  EXPECT_EQ(ReadFileBytes(folder_ / "code.txt"), code_);
  // No code.txt.bak appears. The backup's name is the whole file name with .bak added, not one
  // with the extension exchanged, so it differs from that of a code.hex beside it.
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"code.txt", "timer.hex"}));
}

// The unusual target is allowed once confirmed, and then gets the same backup and information
// message as a firmware.
TEST_F(WriteAfterACodeFile, YesWritesItAndKeepsTheBackup) {
  OpenCodeAndChange();
  Click(window_->WriteButton());
  ASSERT_EQ(toolkit_.Questions.size(), 1u);
  EXPECT_EQ(ReadFileBytes(folder_ / "code.txt.bak"), code_);
  // The regions are compared and not the texts, since the written file no longer has its heading.
  EXPECT_EQ(ReadEepromRegion(ReadHexFile(ReadFileBytes(folder_ / "code.txt"))),
            ImageRegion(*window_->Image()));
  EXPECT_EQ(toolkit_.Messages.back().Kind, mkInformation);
}

TEST_F(WriteFirmware, RecordsWithoutAHeadingAreAskedAboutAsACodeFile) {
  StartUp();
  auto code = CodeText(MakeCode(BuildEepromImage(FileSettings())));
  // Cuts off the heading by starting at the first record's colon. The file must still be taken for
  // code by the addresses of its bytes, and both remarks about a heading must vanish from the
  // question.
  code = code.substr(code.find(':'));
  WriteFileBytes(firmware_, code);
  toolkit_.QuestionAnswer = false;
  Click(window_->WriteButton());
  ASSERT_EQ(toolkit_.Questions.size(), 1u);
  EXPECT_TRUE(toolkit_.Questions[0].DefaultNo);
  EXPECT_EQ(toolkit_.Questions[0].Text,
            firmware_.string() +
                " — это файл кода, а не прошивка: в нём нет ничего, кроме записей EEPROM."
                "\nВсё равно записать в него настройки?"
                "\nЧтобы записать настройки в прошивку, выберите её файл.\nПрежняя версия "
                "сохранится в файле\n" +
                backup_.string());
}

// The save button over a firmware chosen by mistake: its own question, "Нет"
// the default, and on "Да" the firmware kept as FILE.bak.
class SaveOverFirmware : public WriteFirmware {
 protected:
  // Sets the answer of the save dialog, which is separate from OpenAnswer, the one the open and
  // write buttons use.
  void Save() {
    toolkit_.DialogAnswer = firmware_.string();
    Click(window_->SaveButton());
  }
  // What a save should leave in the file: the code of the window's present settings, taken when
  // called.
  std::string Code() { return CodeText(window_->Code()); }
};

// Saving replaces the file as a whole, which would lose the program, so the question points to the
// button that changes the settings alone.
TEST_F(SaveOverFirmware, AsksInWordsOfItsOwnWithNoAsTheDefault) {
  StartUp();
  toolkit_.QuestionAnswer = false;
  Save();
  ASSERT_EQ(toolkit_.Questions.size(), 1u);
  EXPECT_TRUE(toolkit_.Questions[0].DefaultNo);
  EXPECT_EQ(toolkit_.Questions[0].Title, "Сохранение конфигурации");
  EXPECT_EQ(toolkit_.Questions[0].Text,
            firmware_.string() +
                " — файл прошивки. Заменить его целиком кодом EEPROM? Чтобы записать настройки "
                "в прошивку, нажмите «Записать в файл прошивки…»\nПрежняя версия сохранится в "
                "файле\n" +
                backup_.string());
  EXPECT_TRUE(toolkit_.Messages.empty());
  EXPECT_EQ(ReadFileBytes(firmware_), original_);
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"timer.hex"}));
}

TEST_F(SaveOverFirmware, YesKeepsTheFirmwareAsBackup) {
  StartUp();
  // As with the write button, an older backup must be replaced by the firmware that is about to be
  // lost.
  WriteFileBytes(backup_, "an older backup");
  Save();
  EXPECT_EQ(toolkit_.Questions.size(), 1u);
  EXPECT_TRUE(toolkit_.Messages.empty());
  EXPECT_EQ(ReadFileBytes(firmware_), Code());
  EXPECT_EQ(ReadFileBytes(backup_), original_);
}

// A firmware is any file with a byte outside the EEPROM region, whatever
// its records' sizes and wherever in a record that byte lies.
struct TFirmwareShapeCase {
  std::string Name;
  std::string Bytes;
};

void PrintTo(const TFirmwareShapeCase& row, std::ostream* out) { *out << row.Name; }

// Builds a file with one data record for each pair and an end record. The addresses are 16 bits
// wide and no extended address records are written, so the shapes are limited to the first 64 KB.
std::string RecordsText(
    const std::vector<std::pair<std::uint16_t, std::vector<std::uint8_t>>>& records) {
  std::string text;
  for (const auto& [address, data] : records)
    text += RecordLine(rtData, address, data, lcUpper) + "\r\n";
  return text + ":00000001FF\r\n";
}

class SaveOverFirmwareOfAnyShape : public SaveOverFirmware,
                                   public ::testing::WithParamInterface<TFirmwareShapeCase> {};

// A no is enough to tell the cases apart: the question shows that the file was recognised, and the
// unchanged bytes show that the save waited for it.
TEST_P(SaveOverFirmwareOfAnyShape, AsksBeforeReplacingIt) {
  StartUp();
  WriteFileBytes(firmware_, GetParam().Bytes);
  toolkit_.QuestionAnswer = false;
  Save();
  EXPECT_EQ(toolkit_.Questions.size(), 1u);
  EXPECT_EQ(ReadFileBytes(firmware_), GetParam().Bytes);
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"timer.hex"}));
}

// Placed at 0x41FF, the sixteen bytes end at 0x420E, so just the first lies before the region.
// Placed at 0x4251 they end at 0x4260, one past its last address, 0x425F. Either record would be
// missed by a check of one end alone.
const std::vector<std::uint8_t> SixteenBytes(16, 0x3F);

// The one-byte records mix addresses inside and outside the region, so looking at one record isn't
// enough. The last row has 255 bytes, the most a one-byte count can state.
INSTANTIATE_TEST_SUITE_P(
    Records, SaveOverFirmwareOfAnyShape,
    ::testing::Values(
        TFirmwareShapeCase{
            "OneByteRecords",
            RecordsText({{0x0000, {0x8A}}, {0x0001, {0x01}}, {0x4200, {0x06}}, {0x4201, {0x00}}})},
        TFirmwareShapeCase{"OnlyTheFirstByteOutside", RecordsText({{0x41FF, SixteenBytes}})},
        TFirmwareShapeCase{"OnlyTheLastByteOutside", RecordsText({{0x4251, SixteenBytes}})},
        TFirmwareShapeCase{"ALongestRecord",
                           RecordsText({{0x0000, std::vector<std::uint8_t>(255, 0x3F)}})}),
    CaseName);

// Neither content has a program to lose: one has no byte outside the region and the other has no
// records. Both are replaced at once and leave no backup.
TEST_F(SaveOverFirmware, ACodeFileOrAFileOfNoRecordsIsReplacedWithoutAQuestion) {
  StartUp();
  for (const std::string& old : {CodeText(MakeCode(BuildEepromImage(FileSettings()))),
                                 std::string("notes, not Intel HEX")}) {
    // Puts the old contents back in place of what the previous round saved, so each round starts
    // from its own kind of file.
    WriteFileBytes(firmware_, old);
    Save();
    EXPECT_TRUE(toolkit_.Questions.empty());
    EXPECT_EQ(ReadFileBytes(firmware_), Code());
    EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"timer.hex"}));
  }
}

// A drop is a load, not a dialog: the write dialog then starts at the
// dropped file, in its own folder, and the other dialogs stay where the
// last one was left.
TEST_F(WriteFirmware, AfterADropTheDialogStartsAtTheDroppedFile) {
  StartUp();
  Open(original_, "loaded.hex");
  const auto elsewhere = folder_ / "elsewhere";
  std::filesystem::create_directory(elsewhere);
  WriteFileBytes(elsewhere / "dropped.hex", original_);
  // The file lies in a folder no dialog has been in, which lets the checks below tell the dropped
  // file's folder from the dialogs' own.
  DropFile(elsewhere / "dropped.hex");
  EXPECT_TRUE(toolkit_.Messages.empty());
  toolkit_.OpenAnswer.reset();
  Click(window_->WriteButton());
  ASSERT_EQ(toolkit_.OpenDialogs.size(), 2u);
  EXPECT_EQ(toolkit_.OpenDialogs[1].InitialFolder, elsewhere.string());
  EXPECT_EQ(toolkit_.OpenDialogs[1].InitialFileName, "dropped.hex");
  toolkit_.DialogAnswer.reset();
  Click(window_->SaveButton());
  ASSERT_EQ(toolkit_.Dialogs.size(), 1u);
  // The write dialog was shown in the other folder but cancelled, so it doesn't move the save
  // dialog either: that one still opens where loaded.hex was chosen.
  EXPECT_EQ(toolkit_.Dialogs[0].InitialFolder, folder_.Path().string());
}

// The one test without StartUp. There is no image yet, so the click must end before the dialog;
// asking for a file first would lead to a write with nothing to put in it.
TEST_F(WriteFirmware, NothingBeforeTheWindowHasComputedItsValues) {
  ASSERT_FALSE(window_->Image());
  Click(window_->WriteButton());
  EXPECT_TRUE(toolkit_.OpenDialogs.empty());
  EXPECT_EQ(ReadFileBytes(firmware_), original_);
}

}  // namespace
}  // namespace weektimer::testing
