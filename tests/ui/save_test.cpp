// Saving through the window's button on the fake toolkit, the dialog
// answered by the test: the file holds exactly the code of the moment, the
// dialog opens with its settings and the last folder, and a failed write is
// reported and destroys nothing. The folder's name is not ASCII, so the
// UTF-8 names of the layer reach the system's file names intact.
#include "tests/ui/save_test_fixture.h"

namespace weektimer::testing {
namespace {

TEST_F(SaveTest, WritesTheCodeOfTheMomentAndOffersDefaultsAgain) {
  StartUp();
  Type(window_->IntervalPanel(1).TimeField(ifOnHour), "7");
  toolkit_.DialogAnswer = Utf8(folder_ / "first.txt");
  ClickSave();
  toolkit_.DialogAnswer = Utf8(folder_ / "second");  // typed without an extension
  ClickSave();

  ASSERT_EQ(toolkit_.Dialogs.size(), 2u);
  const TSaveDialogSettings& first = toolkit_.Dialogs[0];
  EXPECT_EQ(first.Title, "Сохранение конфигурации");
  ASSERT_EQ(first.Filters.size(), 1u);
  EXPECT_EQ(first.Filters[0].Name, "All");
  EXPECT_EQ(first.Filters[0].Pattern, "*");
  EXPECT_EQ(first.InitialFolder, ".");
  EXPECT_EQ(first.InitialFileName, "Config_EEPROM_week_8.txt");
  EXPECT_EQ(toolkit_.Dialogs[1].InitialFolder, Utf8(folder_));
  EXPECT_EQ(toolkit_.Dialogs[1].InitialFileName, "Config_EEPROM_week_8.txt");

  TTimerSettings expected;
  expected.Intervals[0].OnHour = 7;
  const std::string code = CodeText(MakeCode(BuildEepromImage(expected)));
  EXPECT_EQ(code.size(), CodeTextSize);
  EXPECT_EQ(ReadFileBytes(folder_ / "first.txt"), code);
  EXPECT_EQ(ReadFileBytes(folder_ / "second"), code);
  EXPECT_TRUE(code.ends_with(":00000001FF\r\n"));
  EXPECT_EQ(NamesIn(folder_), (std::vector<std::string>{"first.txt", "second"}));
  EXPECT_TRUE(toolkit_.Messages.empty());
}

TEST_F(SaveTest, ReplacesLongerFileWithoutTail) {
  StartUp();
  const auto target = folder_ / "Config_EEPROM_week_8.txt";
  WriteFileBytes(target, std::string(1000, 'x'));
  toolkit_.DialogAnswer = Utf8(target);
  ClickSave();
  EXPECT_EQ(ReadFileBytes(target), CodeText(window_->Code()));
}

TEST_F(SaveTest, CancelledDialogChangesNothing) {
  StartUp();
  const auto target = folder_ / "old.txt";
  WriteFileBytes(target, "old content");
  toolkit_.DialogAnswer.reset();
  ClickSave();
  EXPECT_EQ(toolkit_.Dialogs.size(), 1u);
  EXPECT_EQ(ReadFileBytes(target), "old content");
  EXPECT_TRUE(toolkit_.Messages.empty());
  EXPECT_EQ(window_->SaveState().Folder, ".");
}

TEST_F(SaveTest, ClickBeforeFirstRebuildOpensNothingAndWritesNothing) {
  ASSERT_TRUE(window_->Code().Empty());
  toolkit_.DialogAnswer = Utf8(folder_ / "early.txt");
  ClickSave();
  EXPECT_TRUE(toolkit_.Dialogs.empty());
  EXPECT_TRUE(NamesIn(folder_).empty());
}

TEST_F(SaveTest, UnwritablePathIsReportedAndDestroysNothing) {
  StartUp();
  // A path below a regular file cannot be written, even by root.
  const auto blocker = folder_ / "file.txt";
  WriteFileBytes(blocker, "keep me");
  const std::string path = Utf8(blocker / "x");
  toolkit_.DialogAnswer = path;
  ClickSave();

  ASSERT_EQ(toolkit_.Messages.size(), 1u);
  const auto& message = toolkit_.Messages[0];
  EXPECT_EQ(message.Title, "Ошибка сохранения");
#ifdef _WIN32
  EXPECT_TRUE(message.Text.starts_with("Код не сохранён.\n")) << message.Text;
  EXPECT_NE(message.Text.find(path), std::string::npos) << message.Text;
#else
  EXPECT_EQ(message.Text, "Код не сохранён.\n" + path + ": такой папки нет");
#endif
  EXPECT_TRUE(message.Owned);
  EXPECT_EQ(ReadFileBytes(blocker), "keep me");
  EXPECT_EQ(NamesIn(folder_), (std::vector<std::string>{"file.txt"}));
}

}  // namespace
}  // namespace weektimer::testing
