// Saves that only a POSIX system can stage: a path longer than the old
// limit of 260 characters, and a full disk.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/ui/save_test_fixture.h"

namespace weektimer::testing {
namespace {

TEST_F(SaveTest, PathLongerThanTheOldLimitIsSaved) {
  StartUp();
  auto target = folder_;
  while (target.string().size() < 300) target /= std::string(40, 'd');
  std::filesystem::create_directories(target);
  target /= "Config_EEPROM_week_8.txt";
  toolkit_.DialogAnswer = Utf8(target);
  ClickSave();
  EXPECT_TRUE(toolkit_.Messages.empty());
  EXPECT_EQ(ReadFileBytes(target), CodeText(window_->Code()));
}

// A full disk, without privileges: a file size limit makes every write past
// it fail with EFBIG (the writer ignores SIGXFSZ, which would end the
// program). The limit would hit the test runner too, so the save runs in a
// child process.
TEST_F(SaveTest, FullDiskIsReportedAndOldFileKept) {
  StartUp();
  const auto target = folder_ / "Config_EEPROM_week_8.txt";
  const std::string old = "an older code that must survive";
  WriteFileBytes(target, old);
  toolkit_.DialogAnswer = Utf8(target);

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{100, 100};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ClickSave();
    const bool reported = toolkit_.Messages.size() == 1 &&
                          toolkit_.Messages[0].Text.find(Utf8(target)) != std::string::npos &&
                          toolkit_.Messages[0].Text.find("File too large") != std::string::npos;
    ::_exit(reported ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child did not report the failed save";
  EXPECT_EQ(ReadFileBytes(target), old);
  EXPECT_EQ(NamesIn(folder_), (std::vector<std::string>{"Config_EEPROM_week_8.txt"}));
}

}  // namespace
}  // namespace weektimer::testing
