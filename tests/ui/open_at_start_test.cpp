// The file the window is started with (what a file manager passes): it
// opens only after the start-up passes have shown the defaults, exactly as
// through the open button, and a refused file, a folder or more than one
// file leave the defaults with the message that says why.
#include "code_output/code_text.h"
#include "tests/support/case_name.h"
#include "tests/ui/firmware_file_fixture.h"

namespace weektimer::testing {
namespace {

// The file's settings, with days for interval 8 too: its panel's start-up
// pass is the last, and its picture must not stay the defaults' one.
TTimerSettings StartSettings() {
  TTimerSettings settings = FileSettings();
  settings.Intervals[7].Days[6] = true;
  return settings;
}

class OpenAtStart : public FirmwareFileTest {
 protected:
  // The window as the program starts it with these arguments.
  void StartWith(const std::vector<std::string>& paths) {
    window_->OpenAfterStart(paths);
    StartUp();
    // The eighth start-up pass has ended and shows the defaults whole;
    // nothing of the file yet.
    EXPECT_EQ(SummaryLine(), SummaryOf({}));
    EXPECT_TRUE(toolkit_.Messages.empty());
    toolkit_.RunFor(1000);
  }
  // Where the write dialog opens now.
  TOpenDialogSettings WriteDialog() {
    Click(window_->WriteButton());
    EXPECT_FALSE(toolkit_.OpenDialogs.empty());
    return toolkit_.OpenDialogs.empty() ? TOpenDialogSettings{} : toolkit_.OpenDialogs.back();
  }
};

TEST_F(OpenAtStart, AFileOpensAfterTheStartUpPassesAsThroughTheButton) {
  const auto path = folder_.Path() / u8"прошивка таймера.hex";
  WriteFileBytes(path, FirmwareText(BuildEepromImage(StartSettings())));
  StartWith({Utf8(path)});

  EXPECT_TRUE(toolkit_.Messages.empty());
  EXPECT_EQ(SummaryLine(), SummaryOf(StartSettings()));
  EXPECT_EQ(CodeLines(), CodeOf(StartSettings()));
  EXPECT_EQ(window_->IntervalPanel(2).ShownStatus(), stOnAfterOff);
  EXPECT_EQ(window_->IntervalPanel(5).ShownStatus(), stOnEqualsOff);
  EXPECT_EQ(window_->IntervalPanel(8).ShownStatus(), stOnAfterOff);
  const auto dialog = WriteDialog();
  EXPECT_EQ(dialog.InitialFolder, folder_.Path().string());
  EXPECT_EQ(dialog.InitialFileName, "прошивка таймера.hex");
  EXPECT_EQ(toolkit_.PendingTimers(), 0);
}

struct TRefusedCase {
  std::string Name;
  std::u8string FileName;  // in the scratch folder; empty: the folder itself
  std::string Bytes;       // nothing written when empty
  std::string Reason;
};

void PrintTo(const TRefusedCase& row, std::ostream* out) { *out << row.Name; }

class OpenAtStartRefused : public OpenAtStart,
                           public ::testing::WithParamInterface<TRefusedCase> {};

TEST_P(OpenAtStartRefused, LeavesTheDefaultsAndSaysWhyAsTheButtonDoes) {
  const auto& row = GetParam();
  const auto path = row.FileName.empty() ? folder_.Path() : folder_.Path() / row.FileName;
  if (!row.Bytes.empty()) WriteFileBytes(path, row.Bytes);
  StartWith({Utf8(path)});

  ASSERT_EQ(toolkit_.Messages.size(), 1u);
  const auto message = toolkit_.Messages[0];
  EXPECT_EQ(message.Text, "Настройки не загружены из файла\n" + Utf8(path) + ":\n" + row.Reason);
  EXPECT_EQ(message.Title, "Загрузка конфигурации");
  EXPECT_EQ(message.Kind, mkError);
  EXPECT_TRUE(message.Owned);
  EXPECT_EQ(SummaryLine(), SummaryOf({}));
  EXPECT_EQ(CodeLines(), CodeOf({}));
  EXPECT_EQ(WriteDialog().InitialFileName, "");

  // The open button says the same of the same file.
  toolkit_.OpenAnswer = Utf8(path);
  Click(window_->OpenButton());
  ASSERT_EQ(toolkit_.Messages.size(), 2u);
  EXPECT_EQ(toolkit_.Messages[1].Text, message.Text);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OpenAtStartRefused,
    ::testing::Values(
        TRefusedCase{
            "BadChecksum", u8"timer.hex",
            Replaced(CodeText(MakeCode(BuildEepromImage(FileSettings()))),
                     MakeCode(BuildEepromImage(FileSettings())).Lines[2],
                     MakeCode(BuildEepromImage(FileSettings())).Lines[2].substr(0, 41) + "00"),
            "строка 3: неверная контрольная сумма 0x00, ожидалась 0x9E"},
        TRefusedCase{"Missing", u8"нет такого.hex", "", "такого файла нет"},
        TRefusedCase{"Folder", u8"", "", "это папка"}),
    CaseName);

TEST_F(OpenAtStart, MoreThanOneFileLeaveTheDefaultsAndNameThem) {
  const auto first = folder_ / "a.hex";
  const auto second = folder_ / "b.txt";
  for (const auto& path : {first, second})
    WriteFileBytes(path, FirmwareText(BuildEepromImage(FileSettings())));
  StartWith({Utf8(first), Utf8(second)});

  ASSERT_EQ(toolkit_.Messages.size(), 1u);
  EXPECT_EQ(toolkit_.Messages[0].Text,
            "Настройки не загружены: программе передано файлов: 2, а открыть она может только "
            "один:\n" +
                Utf8(first) + "\n" + Utf8(second));
  EXPECT_EQ(toolkit_.Messages[0].Title, "Загрузка конфигурации");
  EXPECT_EQ(toolkit_.Messages[0].Kind, mkError);
  EXPECT_EQ(SummaryLine(), SummaryOf({}));
  EXPECT_EQ(WriteDialog().InitialFileName, "");
}

TEST_F(OpenAtStart, ATypedChangeBeforeTheStartUpPassesStillEndsWithTheFile) {
  const auto path = folder_ / "timer.hex";
  WriteFileBytes(path, FirmwareText(BuildEepromImage(FileSettings())));
  window_->OpenAfterStart({Utf8(path)});
  Type(window_->IntervalPanel(3).TimeField(ifOnHour), std::string(1, KeySelectAll) + "9");
  toolkit_.RunFor(1000);
  EXPECT_TRUE(toolkit_.Messages.empty());
  EXPECT_EQ(SummaryLine(), SummaryOf(FileSettings()));
}

}  // namespace
}  // namespace weektimer::testing
