// A write into a firmware file that fails on a full disk, which only a POSIX
// system can stage without privileges, files without a write bit, and the
// backup's permissions and group.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "tests/support/case_name.h"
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

struct TRightsCase {
  std::string Name;
  mode_t Mode;
  bool OldBackup;  // an older backup, readable by all, is there already
};

void PrintTo(const TRightsCase& row, std::ostream* out) { *out << row.Name; }

class BackupRights : public WriteFirmware, public ::testing::WithParamInterface<TRightsCase> {};

// A protected firmware gets no copy that others may read: the backup takes
// its mode and group (a group of another's as root, which the tests may
// run as; a user's own group otherwise).
TEST_P(BackupRights, AreTheFirmwares) {
  StartUp();
  const auto& row = GetParam();
  if (row.OldBackup) {
    WriteFileBytes(backup_, "an older backup");
    ASSERT_EQ(::chmod(backup_.c_str(), 0644), 0);
  }
  ASSERT_EQ(::chmod(firmware_.c_str(), row.Mode), 0);
  [[maybe_unused]] const int otherGroup = ::chown(firmware_.c_str(), static_cast<uid_t>(-1), 4321);
  struct stat firmware {};
  ASSERT_EQ(::stat(firmware_.c_str(), &firmware), 0);
  Type(window_->IntervalPanel(2).TimeField(ifOnHour), std::string(1, KeySelectAll) + "7");
  Click(window_->WriteButton());
  ASSERT_EQ(toolkit_.Messages.size(), 1u);
  ASSERT_EQ(toolkit_.Messages[0].Kind, mkInformation) << toolkit_.Messages[0].Text;

  struct stat backup {};
  ASSERT_EQ(::stat(backup_.c_str(), &backup), 0);
  EXPECT_EQ(backup.st_mode & 07777, row.Mode);
  EXPECT_EQ(backup.st_gid, firmware.st_gid);
  EXPECT_EQ(backup.st_uid, firmware.st_uid);
  EXPECT_EQ(ReadFileBytes(backup_), original_);
  struct stat written {};
  ASSERT_EQ(::stat(firmware_.c_str(), &written), 0);
  EXPECT_EQ(written.st_mode & 07777, row.Mode);
  EXPECT_EQ(written.st_gid, firmware.st_gid);
}

INSTANTIATE_TEST_SUITE_P(Modes, BackupRights,
                         ::testing::Values(TRightsCase{"OwnerOnly", 0600, false},
                                           TRightsCase{"OwnerAndGroupReading", 0640, false},
                                           TRightsCase{"OverAnOlderBackup", 0600, true},
                                           TRightsCase{"GroupWriting", 0664, true}),
                         CaseName);

}  // namespace
}  // namespace weektimer::testing
