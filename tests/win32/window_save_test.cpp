// Saving through the Windows window's button with the dialog replaced: the
// file holds exactly the code of the moment, the dialog opens with its
// settings and the last folder, and a failed write is reported.
#include <fstream>
#include <iterator>

#include "tests/win32/window_fixture.h"
#include "ui/save_code.h"

namespace weektimer::testing {
namespace {

// Binary mode keeps the line ends as written. A file that can't be opened reads as an empty
// string, so comparing it with the expected text fails.
std::string ReadFile(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test an existing folder to save into and removes it afterwards.
class SaveTest : public TWindowTest {
 protected:
  SaveTest() {
    wchar_t temporary[MAX_PATH]{};
    GetTempPathW(MAX_PATH, temporary);
    // The Cyrillic letters take more than ASCII through the conversions between wide and UTF-8
    // paths; the process id keeps parallel runs apart.
    folder_ = std::wstring(temporary) + L"weektimer-save-" +
              std::to_wstring(GetCurrentProcessId()) + L"-Код";
    CreateDirectoryW(folder_.c_str(), nullptr);
  }
  ~SaveTest() override {
    // RemoveDirectoryW removes only an empty folder, so a new file name used by a test has to be
    // added to this list.
    for (const wchar_t* name : {L"first.txt", L"second", L"file.txt"})
      DeleteFileW((folder_ + L"\\" + name).c_str());
    RemoveDirectoryW(folder_.c_str());
  }
  void ClickSave() { Click(Win32Handle(window_->SaveButton())); }

  std::wstring folder_;
};

TEST_F(SaveTest, WritesTheCodeOfTheMomentAndOffersDefaultsAgain) {
  StartUp();
  TypeKeys(Field(window_->IntervalPanel(1).TimeField(ifOnHour)),
           std::string(1, KeySelectAll) + "7");
  toolkit_.DialogAnswer = Utf8Text(folder_ + L"\\first.txt");
  ClickSave();
  toolkit_.DialogAnswer = Utf8Text(folder_ + L"\\second");  // typed without an extension
  ClickSave();

  ASSERT_EQ(toolkit_.Dialogs.size(), 2u);
  const TSaveDialogSettings& first = toolkit_.Dialogs[0];
  EXPECT_EQ(first.Title, "Сохранение конфигурации");
  ASSERT_EQ(first.Filters.size(), 1u);
  EXPECT_EQ(first.Filters[0].Name, "All");
  EXPECT_EQ(first.InitialFolder, ".");
  EXPECT_EQ(first.InitialFileName, "Config_EEPROM_week_8.txt");
  // The folder follows the last save, while the name offered is the default again and not
  // "first.txt".
  EXPECT_EQ(toolkit_.Dialogs[1].InitialFolder, Utf8Text(folder_));
  EXPECT_EQ(toolkit_.Dialogs[1].InitialFileName, "Config_EEPROM_week_8.txt");

  TTimerSettings expected;
  // Panels count from 1 and Intervals from 0, so the 7 typed into panel 1 belongs here.
  expected.Intervals[0].OnHour = 7;
  const std::string code = CodeText(MakeCode(BuildEepromImage(expected)));
  EXPECT_EQ(code.size(), 338u);
  EXPECT_EQ(ReadFile(folder_ + L"\\first.txt"), code);
  EXPECT_EQ(ReadFile(folder_ + L"\\second"), code);
  EXPECT_TRUE(toolkit_.Messages.empty());
}

TEST_F(SaveTest, CancelledDialogWritesNothing) {
  StartUp();
  toolkit_.DialogAnswer.reset();
  ClickSave();
  EXPECT_EQ(toolkit_.Dialogs.size(), 1u);
  EXPECT_EQ(window_->SaveState().Folder, ".");
  EXPECT_TRUE(toolkit_.Messages.empty());
}

TEST_F(SaveTest, UnwritablePathIsReportedAndDestroysNothing) {
  StartUp();
  const std::wstring blocker = folder_ + L"\\file.txt";
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // the click.
  std::ofstream(blocker.c_str(), std::ios::binary) << "keep me";
  // The path treats an existing file as a folder, so creating "x" in it fails whatever rights the
  // test has.
  toolkit_.DialogAnswer = Utf8Text(blocker + L"\\x");
  ClickSave();
  ASSERT_EQ(toolkit_.Messages.size(), 1u);
  EXPECT_NE(toolkit_.Messages[0].Text.find(Utf8Text(blocker + L"\\x")), std::string::npos)
      << toolkit_.Messages[0].Text;
  EXPECT_TRUE(toolkit_.Messages[0].Owned);
  EXPECT_EQ(ReadFile(blocker), "keep me");
}

// The user protected the file: it is refused, in the window's words.
TEST_F(SaveTest, ReadOnlyFileIsRefusedInRussianAndKept) {
  StartUp();
  const std::wstring target = folder_ + L"\\file.txt";
  std::ofstream(target.c_str(), std::ios::binary) << "keep me";
  ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
  toolkit_.DialogAnswer = Utf8Text(target);
  ClickSave();
  // Done before the assertions: ASSERT_EQ leaves the test at once, and DeleteFileW refuses a
  // read-only file, which would keep the folder as well.
  SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
  ASSERT_EQ(toolkit_.Messages.size(), 1u);
  EXPECT_EQ(toolkit_.Messages[0].Text,
            "Код не сохранён.\n" + Utf8Text(target) + ": файл только для чтения");
  EXPECT_EQ(ReadFile(target), "keep me");
}

// Name ends up in the test's name, so it has to be unique within the suite and free of spaces and
// punctuation.
struct TFolderCase {
  const char* Name;
  std::string Path;
  std::string Folder;
};

class FolderOfTest : public ::testing::TestWithParam<TFolderCase> {};

TEST_P(FolderOfTest, IsWhereTheNextDialogOpens) {
  EXPECT_EQ(FolderOf(GetParam().Path), GetParam().Folder);
}

// A drive's root keeps its backslash, since "C:" alone means the current folder of that drive.
// "D:code.txt" names just such a file, so its folder is "D:". A bare name gives an empty folder.
INSTANTIATE_TEST_SUITE_P(
    WindowsPaths, FolderOfTest,
    ::testing::Values(TFolderCase{"Backslashes", "C:\\Users\\Код\\code.txt", "C:\\Users\\Код"},
                      TFolderCase{"Slashes", "C:/data/code.txt", "C:/data"},
                      TFolderCase{"DriveRoot", "C:\\code.txt", "C:\\"},
                      TFolderCase{"DriveOnly", "D:code.txt", "D:"},
                      TFolderCase{"Share", "\\\\server\\share\\code.txt", "\\\\server\\share"},
                      TFolderCase{"BareName", "code.txt", ""}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace weektimer::testing
