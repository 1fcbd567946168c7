// A write into a firmware file that fails on a full disk, which only a POSIX
// system can stage without privileges, and files without a write bit.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "tests/ui/firmware_file_fixture.h"
#include "ui/firmware_file.h"

namespace weektimer::testing {
namespace {

// A full disk, without privileges: a file size limit lets the backup (the
// old bytes) through and stops the patched file, which has six records more.
// The limit would hit the test runner too, so the write runs in a child.
TEST_F(WriteFirmware, AFailedWriteLeavesTheFileAndItsOldBackupAsTheyWere) {
  StartUp();
  original_ = test::FixtureBytes("wholly_missing.hex");
  WriteFileBytes(firmware_, original_);
  for (const bool oldBackup : {true, false}) {
    SCOPED_TRACE(oldBackup ? "with an older backup" : "without a backup");
    std::filesystem::remove(backup_);
    if (oldBackup) WriteFileBytes(backup_, "an older backup");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{original_.size() + 10, original_.size() + 10};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      WriteFirmwareFile(toolkit_, window_->Window(), *window_->Image(), firmware_.string());
      const bool reported = toolkit_.Messages.size() == 1 &&
                            toolkit_.Messages[0].Text.starts_with("Файл прошивки не записан:\n") &&
                            toolkit_.Messages[0].Text.find("File too large") != std::string::npos &&
                            toolkit_.Messages[0].Text.find("не восстановлен") == std::string::npos;
      ::_exit(reported ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child did not report the failed write";
    EXPECT_EQ(ReadFileBytes(firmware_), original_);
    const std::vector<std::string> names =
        oldBackup ? std::vector<std::string>{"timer.hex", "timer.hex.bak"}
                  : std::vector<std::string>{"timer.hex"};
    EXPECT_EQ(folder_.Names(), names);
    if (oldBackup) {
      EXPECT_EQ(ReadFileBytes(backup_), "an older backup");
    }
  }
}

// A file or backup without a write bit is refused before any question, for
// root too (the tests may run as root), by the write and by the save.
TEST_F(WriteFirmware, AReadOnlyFileIsRefusedBeforeTheQuestion) {
  StartUp();
  using std::filesystem::perms;
  for (const bool backup : {false, true}) {
    SCOPED_TRACE(backup ? "a read-only backup" : "a read-only firmware");
    const auto& locked = backup ? backup_ : firmware_;
    if (backup) WriteFileBytes(backup_, "an older backup");
    std::filesystem::permissions(locked,
                                 perms::owner_read | perms::group_read | perms::others_read);
    for (const bool save : {false, true}) {
      toolkit_.Messages.clear();
      toolkit_.Questions.clear();
      toolkit_.DialogAnswer = firmware_.string();
      Click(save ? window_->SaveButton() : window_->WriteButton());
      EXPECT_TRUE(toolkit_.Questions.empty());
      ASSERT_EQ(toolkit_.Messages.size(), 1u);
      EXPECT_EQ(toolkit_.Messages[0].Kind, mkError);
      const std::string head = save ? "Код не сохранён.\n" + firmware_.string() + ": "
                                    : "Файл прошивки не записан:\n" + firmware_.string() + "\n";
      const std::string where = backup ? backup_.string() + ": " : "";
      EXPECT_EQ(toolkit_.Messages[0].Text, head + where + "файл только для чтения");
      EXPECT_EQ(ReadFileBytes(firmware_), original_);
    }
    std::filesystem::permissions(locked, perms::owner_read | perms::owner_write);
  }
}

}  // namespace
}  // namespace weektimer::testing
