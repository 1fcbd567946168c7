// The atomic writer on POSIX systems: permissions, links, pipes and a full
// disk. The cases every platform shares are in tests/code_output.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "code_output/file_writer.h"
#include "tests/support/case_name.h"
#include "tests/support/run_command.h"

namespace weektimer {
namespace {

using testing::ReadFileBytes;
using testing::TScratchFolder;
using testing::WriteFileBytes;

const std::string OldContent = "the code saved last week\r\n";
// Bytes that a text-mode or C-string writer would change or cut short.
const std::string NewContent =
    std::string("line\r\nnul\0byte\xFF\xC7\n", 17) + std::string(400, 'x');

unsigned ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(FileWriter, ReplacedFileKeepsItsPermissions) {
  for (unsigned mode : {0600u, 0666u}) {
    SCOPED_TRACE(mode);
    TScratchFolder folder;
    WriteFileBytes(folder / "code.txt", OldContent);
    ASSERT_EQ(::chmod((folder / "code.txt").c_str(), mode), 0);
    EXPECT_EQ(WriteFileAtomically(folder / "code.txt", NewContent), std::nullopt);
    EXPECT_EQ(ReadFileBytes(folder / "code.txt"), NewContent);
    EXPECT_EQ(ModeOf(folder / "code.txt"), mode);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"code.txt"});
  }
}

TEST(FileWriter, ThroughASymbolicLinkReplacesTheFileItNamesAndKeepsTheLink) {
  TScratchFolder folder;
  std::filesystem::create_directory(folder / "firmware");
  WriteFileBytes(folder / "firmware" / "code.txt", OldContent);
  std::filesystem::create_symlink("firmware/code.txt", folder / "code.txt");
  std::filesystem::create_symlink("gone.txt", folder / "dangling.txt");

  EXPECT_EQ(WriteFileAtomically(folder / "code.txt", NewContent), std::nullopt);
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "code.txt"));
  EXPECT_EQ(ReadFileBytes(folder / "firmware" / "code.txt"), NewContent);

  // A link to a file not there yet makes the file, as opening the link would.
  EXPECT_EQ(WriteFileAtomically(folder / "dangling.txt", NewContent), std::nullopt);
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "dangling.txt"));
  EXPECT_EQ(ReadFileBytes(folder / "gone.txt"), NewContent);

  EXPECT_EQ(folder.Names(),
            (std::vector<std::string>{"code.txt", "dangling.txt", "firmware", "gone.txt"}));
  EXPECT_EQ(testing::NamesIn(folder / "firmware"), std::vector<std::string>{"code.txt"});
}

// A target that cannot be written. Permission bits stop nothing for root, so
// the cases use paths that no user can write, and things that are no file.
struct TUnwritableCase {
  std::string Name;
  std::string Target;  // inside the scratch folder: file.txt, folder/, pipe
  std::string Reason;
};
void PrintTo(const TUnwritableCase& c, std::ostream* os) { *os << c.Name; }

class UnwritableTarget : public ::testing::TestWithParam<TUnwritableCase> {
 protected:
  void SetUp() override {
    WriteFileBytes(folder_ / "file.txt", OldContent);
    std::filesystem::create_directory(folder_ / "folder");
    WriteFileBytes(folder_ / "folder" / "inside.txt", OldContent);
    ASSERT_EQ(::mkfifo((folder_ / "pipe").c_str(), 0644), 0);
  }
  TScratchFolder folder_;
};

TEST_P(UnwritableTarget, ReportsPathAndReasonAndChangesNothing) {
  const auto target = folder_ / GetParam().Target;
  const auto error = WriteFileAtomically(target, NewContent);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Path, target);
  EXPECT_EQ(error->Reason, GetParam().Reason);
  EXPECT_EQ(error->Message(), target.string() + ": " + GetParam().Reason);
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"file.txt", "folder", "pipe"}));
  EXPECT_TRUE(std::filesystem::is_fifo(folder_ / "pipe"));
  EXPECT_EQ(ReadFileBytes(folder_ / "file.txt"), OldContent);
  EXPECT_EQ(ReadFileBytes(folder_ / "folder" / "inside.txt"), OldContent);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnwritableTarget,
    ::testing::Values(TUnwritableCase{"BelowARegularFile", "file.txt/x", "Not a directory"},
                      TUnwritableCase{"InAMissingFolder", "missing/x", "No such file or directory"},
                      // Renamed over, the pipe would be gone and nothing written to it.
                      TUnwritableCase{"APipe", "pipe", "is not a regular file"}),
    testing::CaseName);

// A full disk, simulated by a file-size limit in a child process so that the
// test's own files are not limited.
TEST(FileWriter, FullDiskLeavesTheTargetAsItWasAndReportsIt) {
  TScratchFolder folder;
  const auto target = folder / "code.txt";
  WriteFileBytes(target, OldContent);

  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(pipeEnds[0]);
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64, 64};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
    const auto error = WriteFileAtomically(target, NewContent);
    if (!error) ::_exit(1);
    const auto message = error->Message();
    ::_exit(::write(pipeEnds[1], message.data(), message.size()) ==
                    static_cast<ssize_t>(message.size())
                ? 0
                : 2);
  }
  ::close(pipeEnds[1]);
  std::string message;
  char buffer[512];
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    message.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeEnds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 1) << "a write past the limit was reported as success";
  ASSERT_EQ(WEXITSTATUS(status), 0);

  EXPECT_EQ(message, target.string() + ": File too large");
  EXPECT_EQ(ReadFileBytes(target), OldContent);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"code.txt"});
}

}  // namespace
}  // namespace weektimer
