// weektimer patch FILE -o FILE and encode -o FILE where the file can only be
// written in place: the result is the one a plain replacement gives, and
// nothing but the file changes. On Linux and, under wine, on Windows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/firmware/test_support.h"
#include "tests/support/run_command.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace weektimer {
namespace {

namespace fs = std::filesystem;
using testing::RunCommand;
using testing::TCommandResult;

std::string Utf8(const fs::path& path) {
  const auto name = path.u8string();
  return {name.begin(), name.end()};
}

const std::vector<std::string> Settings = {"-i", "2=07:00-08:00@mon-fri", "-c", "5"};

class PatchOntoItself : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(folder_);
    testing::WriteFileBytes(firmware_, test::FixtureBytes("records_32.hex"));
    // What a replacement of another file gives: the bytes to expect.
    const auto elsewhere = scratch_ / "expected.hex";
    ASSERT_EQ(Patch(firmware_, elsewhere).ExitStatus, 0);
    expected_ = testing::ReadFileBytes(elsewhere);
    ASSERT_NE(expected_, test::FixtureBytes("records_32.hex"));
  }
  TCommandResult Patch(const fs::path& from, const fs::path& to,
                       const fs::path& program = WEEKTIMER_COMMAND,
                       std::vector<std::string> before = {}) {
    std::vector<std::string> arguments = std::move(before);
    for (const auto& word : {std::string("patch"), Utf8(from)}) arguments.push_back(word);
    arguments.insert(arguments.end(), Settings.begin(), Settings.end());
    for (const auto& word : {std::string("-o"), Utf8(to)}) arguments.push_back(word);
    return RunCommand(program, {arguments});
  }
  void ExpectPatchedAlone(const TCommandResult& result) {
    EXPECT_EQ(result.ExitStatus, 0) << result.Err;
    EXPECT_EQ(testing::ReadFileBytes(firmware_), expected_);
    EXPECT_EQ(testing::NamesIn(folder_), std::vector<std::string>{Utf8(firmware_.filename())})
        << "a temporary file stayed behind";
  }

  testing::TScratchFolder scratch_;
  const fs::path folder_ = scratch_ / "work";
  const fs::path firmware_ = folder_ / fs::path(u8"прошивка.hex");
  std::string expected_;
};

TEST_F(PatchOntoItself, ReplacesTheFile) { ExpectPatchedAlone(Patch(firmware_, firmware_)); }

// Another program reads the file and holds it open: it is read all the
// same, and written where the system lets a replacement through or else in
// place.
TEST_F(PatchOntoItself, WritesAFileAnotherProgramHoldsOpen) {
  // As the C runtime opens a file: on Windows sharing reading and writing,
  // not removal.
  std::ifstream held(firmware_, std::ios::binary);
  ASSERT_TRUE(held.is_open());
  const auto result = Patch(firmware_, firmware_);
  held.close();
  ExpectPatchedAlone(result);
}

#ifndef _WIN32
// The user's own file in a folder the user may not write (mode 555): no
// temporary file can be made, so the file is written in place.
TEST_F(PatchOntoItself, WritesTheUsersFileInAFolderTheyMayNotWrite) {
  const auto setpriv = testing::FindOnPath("setpriv");
  if (::geteuid() != 0 || !setpriv) GTEST_SKIP() << "needs root and setpriv to act as a user";
  ASSERT_EQ(::chown(folder_.c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chown(firmware_.c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(folder_.c_str(), 0555), 0);
  const auto result =
      Patch(firmware_, firmware_, *setpriv,
            {"--reuid=65534", "--regid=65534", "--clear-groups", "--", WEEKTIMER_COMMAND});
  ::chmod(folder_.c_str(), 0755);
  ExpectPatchedAlone(result);
}

// Another user's writable file in a sticky folder such as /tmp: only its
// owner may rename over it, anyone may write it.
TEST(EncodeOntoAnothersFile, WritesItInPlaceInAStickyFolder) {
  const auto setpriv = testing::FindOnPath("setpriv");
  if (::geteuid() != 0 || !setpriv) GTEST_SKIP() << "needs root and setpriv to act as a user";
  testing::TScratchFolder scratch;
  const auto folder = scratch / "shared";
  fs::create_directory(folder);
  ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
  const auto code = folder / "code.txt";
  testing::WriteFileBytes(code, "last week's code\r\n");
  ASSERT_EQ(::chmod(code.c_str(), 0666), 0);
  struct stat before {};
  ASSERT_EQ(::stat(code.c_str(), &before), 0);

  const auto result =
      RunCommand(*setpriv, {{"--reuid=65534", "--regid=65534", "--clear-groups", "--",
                             WEEKTIMER_COMMAND, "encode", "-c", "5", "-o", code.string()}});
  const auto expected = RunCommand(WEEKTIMER_COMMAND, {{"encode", "-c", "5"}});

  EXPECT_EQ(result.ExitStatus, 0) << result.Err;
  EXPECT_EQ(testing::ReadFileBytes(code), expected.Out);
  struct stat after {};
  ASSERT_EQ(::stat(code.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_uid, 0u) << "the file stays its owner's";
  EXPECT_EQ(testing::NamesIn(folder), std::vector<std::string>{"code.txt"});
}
#endif

}  // namespace
}  // namespace weektimer
