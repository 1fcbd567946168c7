// Saving through the window's button with the dialog replaced.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QPushButton>
#include <QTest>
#include <fstream>
#include <iterator>

#include "tests/ui/window_fixture.h"

namespace weektimer::testing {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class SaveTest : public TWindowTest {
 protected:
  SaveTest() {
    folder_ = fs::temp_directory_path() /
              ("weektimer-save-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  ~SaveTest() override { fs::remove_all(folder_); }

  void ClickSave() {
    QTest::mouseClick(qobject_cast<QPushButton*>(QtWidget(window_->SaveButton())), Qt::LeftButton);
  }
  // Names in the folder, to see that no temporary file stayed behind.
  std::set<std::string> FolderNames() {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_))
      names.insert(entry.path().filename().string());
    return names;
  }

  fs::path folder_;
};

TEST_F(SaveTest, WritesTheCodeOfTheMomentAndOffersDefaultsAgain) {
  StartUp();
  TypeKeys(LineEdit(window_->IntervalPanel(1).TimeField(ifOnHour)), "7");
  toolkit_.DialogAnswer = (folder_ / "first.txt").string();
  ClickSave();
  toolkit_.DialogAnswer = (folder_ / "second").string();  // typed without an extension
  ClickSave();

  ASSERT_EQ(toolkit_.Dialogs.size(), 2u);
  const TSaveDialogSettings& first = toolkit_.Dialogs[0];
  EXPECT_EQ(first.Title, "Сохранение конфигурации");
  ASSERT_EQ(first.Filters.size(), 1u);
  EXPECT_EQ(first.Filters[0].Name, "All");
  EXPECT_EQ(first.Filters[0].Pattern, "*");
  EXPECT_EQ(first.InitialFolder, ".");
  EXPECT_EQ(first.InitialFileName, "Config_EEPROM_week_8.txt");
  EXPECT_EQ(toolkit_.Dialogs[1].InitialFolder, folder_.string());
  EXPECT_EQ(toolkit_.Dialogs[1].InitialFileName, "Config_EEPROM_week_8.txt");

  const std::string code = CodeText(window_->Code());
  EXPECT_EQ(code.size(), CodeTextSize);
  EXPECT_EQ(ReadFile(folder_ / "first.txt"), code);
  EXPECT_EQ(ReadFile(folder_ / "second"), code);
  EXPECT_TRUE(code.ends_with(":00000001FF\r\n"));
  EXPECT_EQ(FolderNames(), (std::set<std::string>{"first.txt", "second"}));
  EXPECT_TRUE(toolkit_.Messages.empty());
}

TEST_F(SaveTest, PathLongerThanTheOldLimitIsSaved) {
  StartUp();
  fs::path target = folder_;
  while (target.string().size() < 300) target /= std::string(40, 'd');
  fs::create_directories(target);
  target /= "Config_EEPROM_week_8.txt";
  toolkit_.DialogAnswer = target.string();
  ClickSave();
  EXPECT_TRUE(toolkit_.Messages.empty());
  EXPECT_EQ(ReadFile(target), CodeText(window_->Code()));
}

TEST_F(SaveTest, ReplacesLongerFileWithoutTail) {
  StartUp();
  const fs::path target = folder_ / "Config_EEPROM_week_8.txt";
  WriteFile(target, std::string(1000, 'x'));
  toolkit_.DialogAnswer = target.string();
  ClickSave();
  EXPECT_EQ(ReadFile(target), CodeText(window_->Code()));
}

TEST_F(SaveTest, CancelledDialogChangesNothing) {
  StartUp();
  const fs::path target = folder_ / "old.txt";
  WriteFile(target, "old content");
  toolkit_.DialogAnswer.reset();
  ClickSave();
  EXPECT_EQ(toolkit_.Dialogs.size(), 1u);
  EXPECT_EQ(ReadFile(target), "old content");
  EXPECT_TRUE(toolkit_.Messages.empty());
  EXPECT_EQ(window_->SaveState().Folder, ".");
}

TEST_F(SaveTest, ClickBeforeFirstRebuildOpensNothingAndWritesNothing) {
  ASSERT_TRUE(window_->Code().Empty());
  toolkit_.DialogAnswer = (folder_ / "early.txt").string();
  ClickSave();
  EXPECT_TRUE(toolkit_.Dialogs.empty());
  EXPECT_TRUE(FolderNames().empty());
}

TEST_F(SaveTest, UnwritablePathIsReportedAndDestroysNothing) {
  StartUp();
  // A path below a regular file cannot be written, even by root.
  const fs::path blocker = folder_ / "file.txt";
  WriteFile(blocker, "keep me");
  toolkit_.DialogAnswer = (blocker / "x").string();
  ClickSave();

  ASSERT_EQ(toolkit_.Messages.size(), 1u);
  const auto& message = toolkit_.Messages[0];
  EXPECT_EQ(message.Text, "Код не сохранён.\n" + (blocker / "x").string() + ": такой папки нет");
  EXPECT_TRUE(message.Owned);
  EXPECT_EQ(ReadFile(blocker), "keep me");
  EXPECT_EQ(FolderNames(), (std::set<std::string>{"file.txt"}));
}

// A full disk, without privileges: a file size limit makes every write past
// it fail with EFBIG (the writer ignores SIGXFSZ, which would end the
// program). The limit would hit the test runner too, so the save runs in a
// child process.
TEST_F(SaveTest, FullDiskIsReportedAndOldFileKept) {
  StartUp();
  const fs::path target = folder_ / "Config_EEPROM_week_8.txt";
  const std::string old = "an older code that must survive";
  WriteFile(target, old);
  toolkit_.DialogAnswer = target.string();

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{100, 100};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    SaveCode(toolkit_, window_->Window(), window_->Code(),
             const_cast<TSaveState&>(window_->SaveState()));
    const bool reported = toolkit_.Messages.size() == 1 &&
                          toolkit_.Messages[0].Text.find(target.string()) != std::string::npos &&
                          toolkit_.Messages[0].Text.find("File too large") != std::string::npos;
    ::_exit(reported ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child did not report the failed save";
  EXPECT_EQ(ReadFile(target), old);
  EXPECT_EQ(FolderNames(), (std::set<std::string>{"Config_EEPROM_week_8.txt"}));
}

struct TPosixFolderCase {
  const char* Name;
  std::string Path;
  std::string Folder;
};

class PosixFolderOf : public ::testing::TestWithParam<TPosixFolderCase> {};

// Where the next dialog opens after a save to `Path`; Windows paths have
// their own table in the Windows build.
TEST_P(PosixFolderOf, IsWhereTheNextDialogOpens) {
  EXPECT_EQ(FolderOf(GetParam().Path), GetParam().Folder);
}

INSTANTIATE_TEST_SUITE_P(
    PosixPaths, PosixFolderOf,
    ::testing::Values(TPosixFolderCase{"Nested", "/home/user/Код/code.txt", "/home/user/Код"},
                      TPosixFolderCase{"Root", "/code.txt", "/"},
                      TPosixFolderCase{"Relative", "data/code.txt", "data"},
                      // A backslash is part of a name here, not a separator.
                      TPosixFolderCase{"BackslashInName", "/tmp/a\\b.txt", "/tmp"},
                      TPosixFolderCase{"BareName", "code.txt", ""}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace weektimer::testing
