// WriteFileAtomically: the target is wholly replaced or left as it was, and no
// temporary file stays behind either way.
#include "files/file_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "files/file_reader.h"
#include "tests/support/case_name.h"
#include "tests/support/files.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>
#include <sddl.h>
#else
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

namespace weektimer {
namespace {

namespace fs = std::filesystem;

class FileWriterTest : public ::testing::Test {
 protected:
  // The names in the folder: a temporary file left behind shows up here.
  std::vector<std::string> Names() const { return testing::NamesIn(folder_); }

  testing::TScratchFolder scratch_;
  const fs::path folder_ = scratch_.Path();
};

// Line ends and a NUL byte must arrive unchanged, with no text translation.
using namespace std::string_literals;
const std::string NewBytes = "heading\r\n:10420000\r\n\0\n:00000001FF\r\n"s;

struct TReplaceCase {
  const char* Name;
  std::string Old;
  std::string New;
};

class FileWriterReplaceTest : public FileWriterTest,
                              public ::testing::WithParamInterface<TReplaceCase> {};

TEST_P(FileWriterReplaceTest, LeavesExactlyTheNewBytes) {
  const auto target = folder_ / "code.txt";
  testing::WriteFileBytes(target, GetParam().Old);

  EXPECT_EQ(WriteFileAtomically(target, GetParam().New), std::nullopt);

  EXPECT_EQ(testing::ReadFileBytes(target), GetParam().New);
  EXPECT_EQ(Names(), std::vector<std::string>{"code.txt"});
}

INSTANTIATE_TEST_SUITE_P(Existing, FileWriterReplaceTest,
                         ::testing::Values(TReplaceCase{"LongerOldFile", std::string(5000, 'x'),
                                                        NewBytes},
                                           TReplaceCase{"ShorterOldFile", "old", NewBytes},
                                           TReplaceCase{"EmptyNewContent", "old content", ""}),
                         testing::CaseName);

TEST_F(FileWriterTest, CreatesAMissingFile) {
  const auto target = folder_ / "code.txt";
  EXPECT_EQ(WriteFileAtomically(target, NewBytes), std::nullopt);
  EXPECT_EQ(testing::ReadFileBytes(target), NewBytes);
  EXPECT_EQ(Names(), std::vector<std::string>{"code.txt"});
}

TEST_F(FileWriterTest, WritesANameOutsideTheAsciiRange) {
  const auto target = folder_ / fs::path(u8"Код EEPROM.txt");
  EXPECT_EQ(WriteFileAtomically(target, NewBytes), std::nullopt);
  EXPECT_EQ(testing::ReadFileBytes(target), NewBytes);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

// Windows' old limit of 260 characters, which the temporary file's name
// beside a long target would pass first, stops neither the write nor the
// read.
TEST_F(FileWriterTest, WritesAndReadsAPathLongerThanTheOldLimit) {
  fs::path folder = folder_;
  for (int depth = 0; depth < 4; ++depth) folder /= std::string(60, static_cast<char>('a' + depth));
  fs::create_directories(folder);
  const auto target = folder / "code.txt";
  const auto utf8 = target.u8string();
  const std::string name(utf8.begin(), utf8.end());
  ASSERT_GT(name.size(), 260u);

  EXPECT_EQ(CheckWritableUtf8(name), std::nullopt);
  EXPECT_EQ(SaveFileUtf8(name, NewBytes), std::nullopt);
  EXPECT_EQ(SaveFileUtf8(name, "again"), std::nullopt);

  EXPECT_EQ(ReadFileUtf8(name).Bytes, "again");
#ifdef _WIN32
  // The library's own listing fails on such a path.
  std::vector<std::string> names;
  WIN32_FIND_DATAW entry;
  const HANDLE found = FindFirstFileW((L"\\\\?\\" + folder.wstring() + L"\\*").c_str(), &entry);
  ASSERT_NE(found, INVALID_HANDLE_VALUE);
  do {
    const std::wstring entryName = entry.cFileName;
    if (entryName != L"." && entryName != L"..") names.push_back(fs::path(entryName).string());
  } while (FindNextFileW(found, &entry));
  FindClose(found);
#else
  const auto names = testing::NamesIn(folder);
#endif
  EXPECT_EQ(names, std::vector<std::string>{"code.txt"});
}

TEST_F(FileWriterTest, FailsBelowARegularFileAndLeavesItAsItWas) {
  const auto plain = folder_ / "plain.txt";
  testing::WriteFileBytes(plain, "old content");
  const auto target = plain / "code.txt";

  const auto error = WriteFileAtomically(target, NewBytes);

  ASSERT_NE(error, std::nullopt);
  EXPECT_EQ(error->Path, target);
  EXPECT_EQ(error->Fault, ffNoSuchFolder);
  EXPECT_FALSE(error->Reason.empty());
  EXPECT_EQ(testing::ReadFileBytes(plain), "old content");
  EXPECT_EQ(Names(), std::vector<std::string>{"plain.txt"});
}

TEST_F(FileWriterTest, RefusesAFolder) {
  const auto error = WriteFileAtomically(folder_, NewBytes);
  ASSERT_NE(error, std::nullopt);
  EXPECT_EQ(error->Fault, ffIsFolder);
  EXPECT_TRUE(fs::is_directory(folder_));
  EXPECT_TRUE(Names().empty());
}

// Whether a target can be written, asked before the write: the check writes
// nothing and gives the answer the write then gives.
struct TCheckCase {
  const char* Name;
  std::string Target;               // in the scratch folder; empty: no name at all
  std::optional<TFileFault> Fault;  // none: writable
};

class FileWriterCheckTest : public FileWriterTest,
                            public ::testing::WithParamInterface<TCheckCase> {
 protected:
  void SetUp() override {
    testing::WriteFileBytes(folder_ / "code.txt", "old content");
    testing::WriteFileBytes(folder_ / "locked.txt", "old content");
    // No write bit on POSIX systems, the read-only mark on Windows.
    fs::permissions(folder_ / "locked.txt",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    fs::create_directory(folder_ / "folder");
  }
  void TearDown() override {
    fs::permissions(folder_ / "locked.txt", fs::perms::owner_write, fs::perm_options::add);
  }
};

TEST_P(FileWriterCheckTest, AnswersAsTheWriteDoes) {
  const auto& row = GetParam();
  const auto target = row.Target.empty() ? fs::path() : folder_ / fs::path(row.Target);
  const auto utf8 = target.u8string();
  const std::string name(utf8.begin(), utf8.end());
  const auto names = Names();

  const auto checked = CheckWritableUtf8(name);
  EXPECT_EQ(checked ? std::optional(checked->Fault) : std::nullopt, row.Fault);
  EXPECT_EQ(Names(), names) << "the check wrote something";
  EXPECT_EQ(testing::ReadFileBytes(folder_ / "code.txt"), "old content");

  const auto written = SaveFileUtf8(name, NewBytes);
  EXPECT_EQ(written ? std::optional(written->Fault) : std::nullopt, row.Fault);
  if (checked && written) {
    EXPECT_EQ(checked->Text(), written->Text());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, FileWriterCheckTest,
    ::testing::Values(TCheckCase{"NewFile", "new.txt", std::nullopt},
                      TCheckCase{"ExistingFile", "code.txt", std::nullopt},
                      TCheckCase{"ReadOnlyFile", "locked.txt", ffReadOnly},
                      TCheckCase{"Folder", "folder", ffIsFolder},
                      TCheckCase{"InAMissingFolder", "missing/new.txt", ffNoSuchFolder},
                      TCheckCase{"BelowARegularFile", "code.txt/new.txt", ffNoSuchFolder},
                      TCheckCase{"NoName", "", ffNoName}),
    testing::CaseName);

// The ways a write can fail once it has begun. Whatever the way, no
// temporary file survives it, and the target keeps its old bytes.
enum TFailureWay {
  fwRenameError,  // the target turns into a folder while the content is written
  fwEnded,        // the program is ended (Windows: by another program) half way
  fwFullDisk,     // the disk is full half way (a file-size limit stands in for it)
};

struct TFailureCase {
  const char* Name;
  TFailureWay Way;
  bool InPlace;  // a second hard link makes the write an in-place one
};

#ifdef _WIN32
// The child's part of fwEnded on Windows: a process of this program, started
// by the test with the target in the environment, writes long content until
// it is ended.
constexpr char EndedTargetVariable[] = "WEEKTIMER_TEST_WRITE_AND_WAIT";

TEST(FileWriterChild, WritesHalfAndWaits) {
  const char* target = std::getenv(EndedTargetVariable);
  if (!target) GTEST_SKIP() << "only the child process of FailedWrite.LeavesNoTemporaryFile";
  for (;;) SaveFileUtf8(target, testing::LongContent());
}
#endif

class FailedWrite : public FileWriterTest, public ::testing::WithParamInterface<TFailureCase> {
 protected:
  // Ends a process that is in the middle of writing `target_`: once its
  // temporary file is there.
  void EndWhileWriting(std::size_t names) {
#ifdef _WIN32
    ::SetEnvironmentVariableA(EndedTargetVariable, target_.string().c_str());
    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command =
        L"\"" + std::wstring(self) + L"\" --gtest_filter=FileWriterChild.WritesHalfAndWaits";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const bool made = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                       nullptr, &startup, &process);
    ::SetEnvironmentVariableA(EndedTargetVariable, nullptr);
    ASSERT_TRUE(made);
    EXPECT_TRUE(testing::AwaitNames(folder_, names)) << "the child never began to write";
    ::TerminateProcess(process.hProcess, 9);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
#else
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::signal(SIGTERM, SIG_DFL);
      WriteFileAtomically(target_, testing::LongContent());
      ::_exit(0);
    }
    EXPECT_TRUE(testing::AwaitNames(folder_, names)) << "the child never began to write";
    ASSERT_EQ(::kill(child, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
#endif
  }

  // Writes `target_` in a child process under a file-size limit.
  void WriteOnAFullDisk() {
#ifdef _WIN32
    GTEST_SKIP() << "no way to fill a disk for a test here";
#else
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const rlimit limit{64, 64};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
      ::_exit(WriteFileAtomically(target_, std::string(1000, 'n')) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
#endif
  }

  const fs::path target_ = folder_ / "code.txt";
};

TEST_P(FailedWrite, LeavesNoTemporaryFile) {
  const auto& row = GetParam();
#ifdef __EMSCRIPTEN__
  // Under node the web build's file system has no hard links, and its
  // programs start no process or thread.
  GTEST_SKIP() << "needs a hard link, a process or a thread";
#endif
  const std::string old = "the code saved last week\r\n";
  testing::WriteFileBytes(target_, old);
  if (row.InPlace) fs::create_hard_link(target_, folder_ / "other-name.txt");
  auto names = Names();

  switch (row.Way) {
    case fwRenameError: {
      // Once the temporary file is there, the target becomes what no rename
      // may replace: a folder, or on Windows a read-only file.
      std::thread change([&] {
        EXPECT_TRUE(testing::AwaitNames(folder_, names.size() + 1));
#ifdef _WIN32
        ::SetFileAttributesW(target_.c_str(), FILE_ATTRIBUTE_READONLY);
#else
        fs::remove(target_);
        fs::create_directories(target_ / "inside");
#endif
      });
      const auto error = WriteFileAtomically(target_, testing::LongContent());
      change.join();
      EXPECT_TRUE(error);
      EXPECT_EQ(Names(), names) << "a temporary file stayed behind";
#ifdef _WIN32
      ::SetFileAttributesW(target_.c_str(), FILE_ATTRIBUTE_NORMAL);
      EXPECT_EQ(testing::ReadFileBytes(target_), old);
#endif
      return;
    }
    case fwEnded:
      EndWhileWriting(names.size() + 1);
      break;
    case fwFullDisk:
      WriteOnAFullDisk();
      break;
  }
  EXPECT_EQ(Names(), names) << "a temporary file stayed behind";
  EXPECT_EQ(testing::ReadFileBytes(target_), old);
  if (row.InPlace) {
    EXPECT_EQ(testing::ReadFileBytes(folder_ / "other-name.txt"), old);
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, FailedWrite,
                         ::testing::Values(TFailureCase{"RenameError", fwRenameError, false},
                                           TFailureCase{"Ended", fwEnded, false},
                                           TFailureCase{"FullDisk", fwFullDisk, false},
                                           TFailureCase{"FullDiskInPlace", fwFullDisk, true}),
                         testing::CaseName);

#ifdef _WIN32
// The user marked the file read-only: it is refused and stays as it was.
TEST_F(FileWriterTest, RefusesAReadOnlyFile) {
  const auto target = folder_ / "code.txt";
  testing::WriteFileBytes(target, "old content");
  ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));

  const auto error = WriteFileAtomically(target, NewBytes);

  const DWORD attributes = GetFileAttributesW(target.c_str());
  SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
  ASSERT_NE(error, std::nullopt);
  EXPECT_EQ(error->Fault, ffReadOnly);
  EXPECT_EQ(error->Message(), target.string() + ": the file is read-only");
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(testing::ReadFileBytes(target), "old content");
  EXPECT_EQ(Names(), std::vector<std::string>{"code.txt"});
}

// A new file would split the links: it is written in place.
TEST_F(FileWriterTest, WritesAHardLinkedFileInPlace) {
  const auto target = folder_ / "code.txt";
  testing::WriteFileBytes(target, std::string(5000, 'x'));
  ASSERT_TRUE(CreateHardLinkW((folder_ / "other-name.txt").c_str(), target.c_str(), nullptr));

  EXPECT_EQ(WriteFileAtomically(target, NewBytes), std::nullopt);

  EXPECT_EQ(testing::ReadFileBytes(target), NewBytes);
  EXPECT_EQ(testing::ReadFileBytes(folder_ / "other-name.txt"), NewBytes);
  EXPECT_EQ(Names(), (std::vector<std::string>{"code.txt", "other-name.txt"}));
}

// The replacement takes the old file's attributes.
TEST_F(FileWriterTest, ReplacedFileKeepsItsAttributes) {
  const auto target = folder_ / "code.txt";
  testing::WriteFileBytes(target, "old content");
  ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_HIDDEN));

  EXPECT_EQ(WriteFileAtomically(target, NewBytes), std::nullopt);

  EXPECT_TRUE(GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(testing::ReadFileBytes(target), NewBytes);
  EXPECT_EQ(Names(), std::vector<std::string>{"code.txt"});
}

// Another program writing the file, and sharing it, does not stop a read;
// one that shares nothing does, in words that say so.
TEST_F(FileWriterTest, ReadsAFileAnotherProgramWritesAndNamesAReallyLockedOne) {
  const auto target = folder_ / "code.txt";
  testing::WriteFileBytes(target, "old content");
  const auto utf8 = target.u8string();
  const std::string name(utf8.begin(), utf8.end());
  for (const DWORD sharing : {DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE}, DWORD{0}}) {
    SCOPED_TRACE(sharing);
    const HANDLE held = CreateFileW(target.c_str(), GENERIC_WRITE, sharing, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const auto read = ReadFileUtf8(name);
    CloseHandle(held);
    if (sharing != 0) {
      EXPECT_EQ(read.Bytes, "old content");
    } else {
      EXPECT_EQ(read.Bytes, std::nullopt);
      EXPECT_EQ(read.Fault, ffHeldOpen);
    }
  }
}

// A program that holds the file open to read it, sharing all but its
// removal (as the C runtime opens files), stops the replacement but not a
// write in place.
TEST_F(FileWriterTest, WritesInPlaceAFileAnotherProgramReads) {
  const auto target = folder_ / "code.txt";
  testing::WriteFileBytes(target, std::string(5000, 'x'));
  const HANDLE held = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);

  const auto error = WriteFileAtomically(target, NewBytes);
  CloseHandle(held);

  EXPECT_EQ(error, std::nullopt);
  EXPECT_EQ(testing::ReadFileBytes(target), NewBytes);
  EXPECT_EQ(Names(), std::vector<std::string>{"code.txt"});
}

struct THeldCase {
  std::string Name;
  DWORD Sharing;  // how the other program shares the file it writes
  bool Written;
};

void PrintTo(const THeldCase& row, std::ostream* out) { *out << row.Name; }

class FileWriterHeldTest : public FileWriterTest,
                           public ::testing::WithParamInterface<THeldCase> {};

// A program that holds the file open to write it, sharing reading and
// writing (as the C runtime does), stops the replacement but not a write in
// place; one that shares no writing is refused by the check already, which
// the window asks before its question.
TEST_P(FileWriterHeldTest, IsWrittenInPlaceOrRefusedByTheCheck) {
  const auto target = folder_ / "firmware.hex";
  testing::WriteFileBytes(target, "old content");
  const auto utf8 = target.u8string();
  const std::string name(utf8.begin(), utf8.end());
  const HANDLE held = CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE, GetParam().Sharing,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const auto check = CheckWritableUtf8(name);
  const auto error = SaveFileUtf8(name, NewBytes);
  CloseHandle(held);

  if (GetParam().Written) {
    EXPECT_EQ(check, std::nullopt) << check->Reason;
    EXPECT_EQ(error, std::nullopt) << error->Reason;
    EXPECT_EQ(testing::ReadFileBytes(target), NewBytes);
  } else {
    ASSERT_NE(check, std::nullopt);
    EXPECT_EQ(check->Fault, ffHeldOpen);
    ASSERT_NE(error, std::nullopt);
    EXPECT_EQ(error->Fault, ffHeldOpen);
    EXPECT_EQ(testing::ReadFileBytes(target), "old content");
  }
  EXPECT_EQ(Names(), std::vector<std::string>{"firmware.hex"});
}

INSTANTIATE_TEST_SUITE_P(Sharing, FileWriterHeldTest,
                         ::testing::Values(THeldCase{"ReadingAndWriting",
                                                     FILE_SHARE_READ | FILE_SHARE_WRITE, true},
                                           THeldCase{"ReadingOnly", FILE_SHARE_READ, false},
                                           THeldCase{"Nothing", 0, false}),
                         testing::CaseName);

// The permissions of a file, as text.
std::wstring PermissionsOf(const fs::path& file) {
  PACL permissions = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoW(file.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                            nullptr, &permissions, nullptr, &descriptor) != ERROR_SUCCESS)
    return L"?";
  LPWSTR text = nullptr;
  ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1,
                                                       DACL_SECURITY_INFORMATION, &text, nullptr);
  std::wstring result = text ? text : L"?";
  LocalFree(text);
  LocalFree(descriptor);
  return result;
}

// A copy of a file only its owner may use is no more open than it, made
// new or over an older copy. Wine cannot keep such permissions apart from
// the group's, and the writer leaves them to it there.
TEST_F(FileWriterTest, ACopyTakesTheOriginalsPermissions) {
  const HMODULE system = GetModuleHandleW(L"ntdll.dll");
  if (system && GetProcAddress(system, "wine_get_version"))
    GTEST_SKIP() << "wine maps permissions to a POSIX mode";
  const auto original = folder_ / "firmware.hex";
  const auto copy = folder_ / "firmware.hex.bak";
  testing::WriteFileBytes(original, "old content");
  PSECURITY_DESCRIPTOR ownerOnly = nullptr;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
      L"D:P(A;;FA;;;OW)", SDDL_REVISION_1, &ownerOnly, nullptr));
  BOOL present = FALSE;
  BOOL defaulted = FALSE;
  PACL permissions = nullptr;
  GetSecurityDescriptorDacl(ownerOnly, &present, &permissions, &defaulted);
  std::wstring name = original.wstring();
  ASSERT_EQ(SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                                  DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                  nullptr, nullptr, permissions, nullptr),
            static_cast<DWORD>(ERROR_SUCCESS));
  LocalFree(ownerOnly);
  const auto utf8 = [](const fs::path& path) {
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
  };
  for (const bool older : {false, true}) {
    SCOPED_TRACE(older ? "over an older copy" : "a new copy");
    EXPECT_EQ(SaveCopyUtf8(utf8(copy), "old content", utf8(original)), std::nullopt);
    EXPECT_EQ(PermissionsOf(copy), PermissionsOf(original));
    EXPECT_EQ(testing::ReadFileBytes(copy), "old content");
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"firmware.hex", "firmware.hex.bak"}));
}

// A file another program holds open without sharing cannot be replaced; the
// temporary file written beside it must be removed again.
TEST_F(FileWriterTest, FailsOnAFileHeldOpenAndLeavesItAsItWas) {
  const auto target = folder_ / "code.txt";
  testing::WriteFileBytes(target, "old content");
  const HANDLE held = CreateFileW(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);

  const auto error = WriteFileAtomically(target, NewBytes);
  CloseHandle(held);

  ASSERT_NE(error, std::nullopt);
  EXPECT_EQ(error->Fault, ffHeldOpen);
  EXPECT_EQ(testing::ReadFileBytes(target), "old content");
  EXPECT_EQ(Names(), std::vector<std::string>{"code.txt"});
}
#endif

}  // namespace
}  // namespace weektimer
