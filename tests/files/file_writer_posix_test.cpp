// The atomic writer on POSIX systems: permissions, owners, links, pipes, a
// full disk and signals. The cases every platform shares are in
// file_writer_test.cpp.
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <sstream>
#include <system_error>

#include "files/file_writer.h"
#include "tests/support/case_name.h"
#include "tests/support/files.h"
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
// the cases use paths that no user can write, things that are no file, and a
// file without a write bit, which is refused for root too.
struct TUnwritableCase {
  std::string Name;
  std::string Target;  // inside the scratch folder: file.txt, folder/, pipe, links
  std::string Reason;
  TFileFault Fault;
  std::string LinkedTo = {};  // where the link led, inside the scratch folder
};
void PrintTo(const TUnwritableCase& c, std::ostream* os) { *os << c.Name; }

class UnwritableTarget : public ::testing::TestWithParam<TUnwritableCase> {
 protected:
  void SetUp() override {
    WriteFileBytes(folder_ / "file.txt", OldContent);
    WriteFileBytes(folder_ / "locked.txt", OldContent);
    ASSERT_EQ(::chmod((folder_ / "locked.txt").c_str(), 0444), 0);
    std::filesystem::create_directory(folder_ / "folder");
    WriteFileBytes(folder_ / "folder" / "inside.txt", OldContent);
    ASSERT_EQ(::mkfifo((folder_ / "pipe").c_str(), 0644), 0);
    std::filesystem::create_symlink("loop-b", folder_ / "loop-a");
    std::filesystem::create_symlink("loop-a", folder_ / "loop-b");
    std::filesystem::create_symlink("missing/x", folder_ / "into-missing");
  }
  TScratchFolder folder_;
};

TEST_P(UnwritableTarget, ReportsPathAndReasonAndChangesNothing) {
  const auto target = folder_ / GetParam().Target;
  // The check gives the write's answer before anything is written.
  const auto checked = CheckWritableUtf8(target.string());
  const auto error = WriteFileAtomically(target, NewContent);
  ASSERT_TRUE(error);
  ASSERT_TRUE(checked);
  EXPECT_EQ(checked->Reason, error->Reason);
  EXPECT_EQ(checked->LinkedTo, error->LinkedTo);
  EXPECT_EQ(checked->Fault, error->Fault);
  EXPECT_EQ(error->Path, target);
  EXPECT_EQ(error->Reason, GetParam().Reason);
  EXPECT_EQ(error->Fault, GetParam().Fault);
  EXPECT_EQ(error->OldContent, ocUntouched);
  const std::string linked =
      GetParam().LinkedTo.empty() ? "" : (folder_ / GetParam().LinkedTo).string();
  EXPECT_EQ(error->LinkedTo, linked);
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"file.txt", "folder", "into-missing",
                                                       "locked.txt", "loop-a", "loop-b", "pipe"}));
  EXPECT_TRUE(std::filesystem::is_fifo(folder_ / "pipe"));
  EXPECT_EQ(std::filesystem::read_symlink(folder_ / "loop-a"), "loop-b");
  EXPECT_EQ(ReadFileBytes(folder_ / "file.txt"), OldContent);
  EXPECT_EQ(ReadFileBytes(folder_ / "locked.txt"), OldContent);
  EXPECT_EQ(ReadFileBytes(folder_ / "folder" / "inside.txt"), OldContent);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnwritableTarget,
    ::testing::Values(
        TUnwritableCase{"BelowARegularFile", "file.txt/x", "Not a directory", ffNoSuchFolder},
        TUnwritableCase{"InAMissingFolder", "missing/x", "No such file or directory",
                        ffNoSuchFolder},
        // Renamed over, the pipe would be gone and nothing written to it.
        TUnwritableCase{"APipe", "pipe", "is not a regular file", ffNotRegularFile},
        TUnwritableCase{"AFolder", "folder", "is a folder", ffIsFolder},
        // Replaced by a plain file, the loop would be gone.
        TUnwritableCase{"ALoopOfLinks", "loop-a", "Too many levels of symbolic links", ffLinkLoop},
        TUnwritableCase{"ALinkIntoAMissingFolder", "into-missing", "No such file or directory",
                        ffNoSuchFolder, "missing/x"},
        // Someone took its write bits away: root, who could write it, is
        // stopped too.
        TUnwritableCase{"AFileWithNoWriteBit", "locked.txt", "the file is read-only", ffReadOnly}),
    testing::CaseName);

// The temporary file's name does not grow with the target's: a name at the
// file system's limit is written like any other.
TEST(FileWriter, WritesANameAtTheLengthLimit) {
  TScratchFolder folder;
  const auto target = folder / std::string(255, 'n');
  WriteFileBytes(target, OldContent);
  EXPECT_EQ(WriteFileAtomically(target, NewContent), std::nullopt);
  EXPECT_EQ(ReadFileBytes(target), NewContent);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{std::string(255, 'n')});
}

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
    // SIGXFSZ keeps its default action: the writer itself must turn it
    // into a failed write.
    const rlimit limit{64, 64};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
    const auto error = WriteFileAtomically(target, NewContent);
    if (!error) ::_exit(1);
    const auto message = error->Reason;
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

  EXPECT_EQ(message, "File too large");
  EXPECT_EQ(ReadFileBytes(target), OldContent);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"code.txt"});
}

// Permission bits stop nothing for root, so the cases where they matter run
// in a child process as the user "nobody" when the tests run as root (as in
// CI), and as the test's own user otherwise.
struct TUser {
  uid_t Uid;
  gid_t Gid;
};
TUser UnprivilegedUser() {
  return ::geteuid() == 0 ? TUser{65534, 65534} : TUser{::geteuid(), ::getegid()};
}

// What a write (or a check) gave, in one line that a child process can hand
// back.
std::string Outcome(const std::optional<TWriteFailure>& error) {
  if (!error) return "written";
  return "fault " + std::to_string(error->Fault) + ", old content " +
         std::to_string(error->OldContent) + ": " + error->Reason;
}

// Runs `act` in a child process and returns what it returned.
std::string InChildProcess(const std::function<std::string()>& act) {
  int ends[2];
  if (::pipe(ends) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid < 0) return "no fork";
  if (pid == 0) {
    ::close(ends[0]);
    const std::string result = act();
    const bool sent =
        ::write(ends[1], result.data(), result.size()) == static_cast<ssize_t>(result.size());
    ::_exit(sent ? 0 : 5);
  }
  ::close(ends[1]);
  std::string result;
  char buffer[512];
  for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
    result.append(buffer, static_cast<std::size_t>(n));
  ::close(ends[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "the child failed with status " + std::to_string(status);
  return result;
}

// Runs `act` in a child process as UnprivilegedUser(), under a file-size
// limit when one is given and with the supplementary groups given (when
// the tests run as root), and returns what it returned.
std::string AsUnprivilegedUser(const std::function<std::string()>& act,
                               std::optional<rlim_t> fileSizeLimit = {},
                               const std::vector<gid_t>& groups = {}) {
  return InChildProcess([&]() -> std::string {
    const TUser user = UnprivilegedUser();
    if (::geteuid() == 0 && (::setgroups(groups.size(), groups.data()) != 0 ||
                             ::setgid(user.Gid) != 0 || ::setuid(user.Uid) != 0))
      ::_exit(3);
    if (fileSizeLimit) {
      const rlimit limit{*fileSizeLimit, *fileSizeLimit};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(4);
    }
    return act();
  });
}

ino_t InodeOf(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_ino;
}

// A file the user set up one way or another, written by that user.
struct TUserFileCase {
  std::string Name;
  mode_t FolderMode;
  std::optional<mode_t> FileMode;  // none: there is no file yet
  bool SecondLink;                 // another name for the same file beside it
  std::optional<rlim_t> FileSizeLimit;
  std::string Outcome;    // as Outcome() puts it
  bool NewBytes;          // else the file keeps its old bytes (or stays missing)
  bool OfOthers = false;  // the folder and the file are root's, not the user's
};
void PrintTo(const TUserFileCase& c, std::ostream* os) { *os << c.Name; }

class UserFile : public ::testing::TestWithParam<TUserFileCase> {
 protected:
  void SetUp() override {
    const auto& row = GetParam();
    if (row.OfOthers && ::geteuid() != 0) GTEST_SKIP() << "needs root to give files to another";
    std::filesystem::create_directory(folder_);
    const TUser user = row.OfOthers ? TUser{0, 0} : UnprivilegedUser();
    ASSERT_EQ(::chown(folder_.c_str(), user.Uid, user.Gid), 0);
    if (row.FileMode) {
      WriteFileBytes(file_, OldContent);
      ASSERT_EQ(::chown(file_.c_str(), user.Uid, user.Gid), 0);
      ASSERT_EQ(::chmod(file_.c_str(), *row.FileMode), 0);
      if (row.SecondLink) std::filesystem::create_hard_link(file_, link_);
      inode_ = InodeOf(file_);
    }
    names_ = testing::NamesIn(folder_);
    ASSERT_EQ(::chmod(folder_.c_str(), row.FolderMode), 0);
  }
  // The scratch folder must be able to remove what is in it.
  void TearDown() override { ::chmod(folder_.c_str(), 0700); }

  TScratchFolder scratch_;
  const std::filesystem::path folder_ = scratch_ / "work";
  const std::filesystem::path file_ = folder_ / "code.txt";
  const std::filesystem::path link_ = folder_ / "other-name.txt";
  ino_t inode_ = 0;
  std::vector<std::string> names_;
};

TEST_P(UserFile, KeepsWhatTheUserSetOnIt) {
  const auto& row = GetParam();
  const auto file = file_;
  const std::string outcomes = AsUnprivilegedUser(
      [file] {
        return Outcome(CheckWritableUtf8(file.string())) + "\n" +
               Outcome(WriteFileAtomically(file, NewContent));
      },
      row.FileSizeLimit);

  // The check says what the write does: it refuses what the write refuses
  // before touching anything, and lets the rest go ahead.
  const bool refused = row.Outcome.find("old content 0") != std::string::npos;
  EXPECT_EQ(outcomes, (refused ? row.Outcome : "written") + "\n" + row.Outcome);
  EXPECT_EQ(testing::NamesIn(folder_), names_) << "a temporary file stayed behind";
  if (!row.FileMode) return;
  const std::string expected = row.NewBytes ? NewContent : OldContent;
  EXPECT_EQ(ReadFileBytes(file_), expected);
  EXPECT_EQ(InodeOf(file_), inode_);
  EXPECT_EQ(ModeOf(file_), *row.FileMode);
  if (row.SecondLink) {
    EXPECT_EQ(ReadFileBytes(link_), expected);
  }
}

const std::string TooLarge = "fault 0, old content 1: File too large";

INSTANTIATE_TEST_SUITE_P(
    Cases, UserFile,
    ::testing::Values(
        // Renaming over it would not ask the file; the user protected it.
        TUserFileCase{"ReadOnlyFileIsRefused",
                      0755,
                      0444,
                      false,
                      {},
                      "fault 2, old content 0: the file is read-only",
                      false},
        TUserFileCase{"FileWithoutTheUsersWriteBitIsRefused",
                      0755,
                      0464,
                      false,
                      {},
                      "fault 1, old content 0: Permission denied",
                      false},
        // No temporary file can be made beside it: written in place.
        TUserFileCase{
            "OwnFileInAFolderOfOthersIsWrittenInPlace", 0555, 0644, false, {}, "written", true},
        TUserFileCase{"NewFileInAFolderOfOthersIsRefused",
                      0555,
                      {},
                      false,
                      {},
                      "fault 1, old content 0: Permission denied",
                      false},
        TUserFileCase{"FullDiskInPlaceWritesTheOldBytesBack", 0555, 0644, false, 64, TooLarge,
                      false},
        // A new inode would leave the old bytes under the other name.
        TUserFileCase{"HardLinkedFileIsWrittenInPlace", 0755, 0600, true, {}, "written", true},
        TUserFileCase{"HardLinkedFileOnAFullDiskGetsItsOldBytesBack", 0755, 0600, true, 64,
                      TooLarge, false},
        // In a sticky folder (such as /tmp) only the owner may rename over
        // a file; anyone may write a file that allows it.
        TUserFileCase{"OthersWritableFileInAStickyFolderIsWrittenInPlace",
                      01777,
                      0666,
                      false,
                      {},
                      "written",
                      true,
                      true},
        TUserFileCase{"OthersFileWithoutTheUsersWriteBitIsRefused",
                      01777,
                      0644,
                      false,
                      {},
                      "fault 1, old content 0: Permission denied",
                      false,
                      true}),
    testing::CaseName);

// A rename the folder allows can still fail: a file that is a mount point
// ("Device or resource busy"). Only refused rights let the writer fall back
// to writing in place; any other failure leaves the file as it was. The
// mount is made in a child's own mount namespace, so none outlives the test.
TEST(FileWriter, RenameRefusedForAnotherReasonLeavesTheFileAsItWas) {
  TScratchFolder folder;
  const auto target = folder / "code.txt";
  const auto mounted = folder / "mounted.txt";
  WriteFileBytes(target, OldContent);
  WriteFileBytes(mounted, OldContent);
  const std::string result = InChildProcess([&]() -> std::string {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(mounted.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0)
      return "no mount";
    return Outcome(WriteFileAtomically(target, NewContent)) + "\n" + ReadFileBytes(target);
  });
  if (result == "no mount") GTEST_SKIP() << "may not mount a file over another here";

  EXPECT_EQ(result, "fault " + std::to_string(ffBusy) +
                        ", old content 0: Device or resource busy\n" + OldContent);
  EXPECT_EQ(ReadFileBytes(mounted), OldContent);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"code.txt", "mounted.txt"}));
}

// In place, a write that fails and whose writing back fails too cannot
// vouch for the old bytes: the old file is larger than the file-size limit.
TEST(FileWriter, AWriteBackThatFailsTooIsToldAsLost) {
  TScratchFolder folder;
  const auto file = folder / "code.txt";
  WriteFileBytes(file, std::string(100, 'o'));
  ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
  std::filesystem::create_hard_link(file, folder / "other-name.txt");
  const std::string outcome = AsUnprivilegedUser(
      [file] { return Outcome(WriteFileAtomically(file, std::string(200, 'n'))); }, 64);
  EXPECT_EQ(outcome, "fault 0, old content 2: File too large");
}

// Only root may give a file to another user: a file of someone else's that
// root saves must stay theirs.
TEST(FileWriter, RootReplacingAnotherUsersFileKeepsItsOwnerGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: only root may give a file to another user";
  // Another's file in another's group, and in root's own group.
  for (const gid_t group : {gid_t{65534}, gid_t{0}}) {
    SCOPED_TRACE("group " + std::to_string(group));
    TScratchFolder folder;
    const auto file = folder / "code.txt";
    WriteFileBytes(file, OldContent);
    ASSERT_EQ(::chown(file.c_str(), 65534, group), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    const ino_t before = InodeOf(file);

    EXPECT_EQ(WriteFileAtomically(file, NewContent), std::nullopt);

    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before) << "replaced, not written in place";
    EXPECT_EQ(after.st_uid, 65534u);
    EXPECT_EQ(after.st_gid, group);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFileBytes(file), NewContent);
  }
}

// A user who shares a group with a file's owner may replace the file but
// not own it in their place: the group stays the file's, and so does the
// mode, so that the others of the group may still write it.
TEST(FileWriter, UserReplacingAGroupFileOfAnotherKeepsItsGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the file to another and a group";
  constexpr gid_t SharedGroup = 4242;
  TScratchFolder scratch;
  const auto folder = scratch / "work";
  const auto file = folder / "code.txt";
  std::filesystem::create_directory(folder);
  const TUser user = UnprivilegedUser();
  ASSERT_EQ(::chown(folder.c_str(), user.Uid, user.Gid), 0);
  WriteFileBytes(file, OldContent);
  ASSERT_EQ(::chown(file.c_str(), 0, SharedGroup), 0);
  ASSERT_EQ(::chmod(file.c_str(), 0664), 0);

  EXPECT_EQ(AsUnprivilegedUser([file] { return Outcome(WriteFileAtomically(file, NewContent)); },
                               {}, {SharedGroup}),
            "written");

  struct stat after {};
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  EXPECT_EQ(after.st_uid, user.Uid);
  EXPECT_EQ(after.st_gid, SharedGroup);
  EXPECT_EQ(after.st_mode & 07777, 0664u);
  EXPECT_EQ(ReadFileBytes(file), NewContent);
  EXPECT_EQ(testing::NamesIn(folder), std::vector<std::string>{"code.txt"});
}

// A signal that ends the program in the middle of a write. The child writes
// long content; the signal comes once the write has begun.
// A write takes the ending signals only while it runs: a signal the
// program ignores stays ignored, and the others get their default back.
TEST(FileWriter, LeavesEverySignalAsItFoundIt) {
  TScratchFolder folder;
  const auto target = folder / "code.txt";
  const std::string dispositions = InChildProcess([&]() -> std::string {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) ::signal(signal, SIG_DFL);
    ::signal(SIGPIPE, SIG_IGN);
    if (WriteFileAtomically(target, NewContent)) return "not written";
    std::string result;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ}) {
      struct sigaction now {};
      ::sigaction(signal, nullptr, &now);
      result += now.sa_handler == SIG_IGN   ? "ignored "
                : now.sa_handler == SIG_DFL ? "default "
                                            : "other ";
    }
    return result;
  });
  EXPECT_EQ(dispositions, "default default default ignored default ");
}

class EndingSignal : public ::testing::TestWithParam<int> {
 protected:
  // Starts the child writing `target`; returns once `names` are in its folder
  // (the temporary file beside the target) or the target has begun to grow.
  void StartWriting(const std::filesystem::path& target, std::size_t names) {
    child_ = ::fork();
    ASSERT_GE(child_, 0);
    if (child_ == 0) {
      ::signal(GetParam(), SIG_DFL);
      WriteFileAtomically(target, testing::LongContent());
      ::_exit(0);
    }
    if (names > 0) {
      ASSERT_TRUE(testing::AwaitNames(target.parent_path(), names));
      return;
    }
    const auto old = std::filesystem::file_size(target);
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    std::error_code error;
    while (std::filesystem::file_size(target, error) == old)
      ASSERT_LT(std::chrono::steady_clock::now(), end) << "the child never began to write";
  }
  // Sends the signal and returns how the child ended.
  int SignalAndWait() {
    EXPECT_EQ(::kill(child_, GetParam()), 0);
    int status = 0;
    EXPECT_EQ(::waitpid(child_, &status, 0), child_);
    return status;
  }

  pid_t child_ = -1;
};

TEST_P(EndingSignal, RemovesTheTemporaryFileAndEndsTheProgramAsTheSignalWould) {
  TScratchFolder folder;
  WriteFileBytes(folder / "code.txt", OldContent);
  StartWriting(folder / "code.txt", 2);

  const int status = SignalAndWait();

  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), GetParam());
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"code.txt"});
  EXPECT_EQ(ReadFileBytes(folder / "code.txt"), OldContent);
}

// In place there is no temporary file to remove, and a file cut short would
// be lost: the signal waits until the write is done, and then ends the
// program as it would have.
TEST_P(EndingSignal, WaitsForAWriteInPlaceToBeDone) {
  TScratchFolder folder;
  WriteFileBytes(folder / "code.txt", OldContent);
  std::filesystem::create_hard_link(folder / "code.txt", folder / "other-name.txt");
  StartWriting(folder / "code.txt", 0);

  const int status = SignalAndWait();

  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), GetParam());
  EXPECT_TRUE(ReadFileBytes(folder / "other-name.txt") == testing::LongContent());
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"code.txt", "other-name.txt"}));
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal, ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGPIPE),
                         [](const auto& test) { return std::string(sigabbrev_np(test.param)); });

}  // namespace
}  // namespace weektimer
