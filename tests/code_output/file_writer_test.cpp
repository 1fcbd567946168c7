// WriteFileAtomically: the target is wholly replaced or left as it was, and no
// temporary file stays behind either way.
#include "code_output/file_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/files.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace weektimer {
namespace {

namespace fs = std::filesystem;

class FileWriterTest : public ::testing::Test {
 protected:
  // The names in the folder: a temporary file left behind shows up here.
  std::vector<std::string> Names() const { return testing::NamesIn(folder_); }

  testing::TScratchFolder scratch_;
  // Initialised from scratch_, so it must stay declared after it.
  const fs::path folder_ = scratch_.Path();
};

// Line ends and a NUL byte must arrive unchanged, with no text translation.
using namespace std::string_literals;
// The s suffix takes the length from the literal, 35 bytes. Without it the string would end at the
// NUL, after 20 bytes, and the tests would no longer cover what follows.
const std::string NewBytes = "heading\r\n:10420000\r\n\0\n:00000001FF\r\n"s;

struct TReplaceCase {
  const char* Name;
  std::string Old;
  std::string New;
};

class FileWriterReplaceTest : public FileWriterTest,
                              public ::testing::WithParamInterface<TReplaceCase> {};

// The old content is put there first, so the write has a file to replace. An empty result means
// success; a failure would come back as a value.
TEST_P(FileWriterReplaceTest, LeavesExactlyTheNewBytes) {
  const auto target = folder_ / "code.txt";
  testing::WriteFileBytes(target, GetParam().Old);

  EXPECT_EQ(WriteFileAtomically(target, GetParam().New), std::nullopt);

  EXPECT_EQ(testing::ReadFileBytes(target), GetParam().New);
  // Exactly one name: the target is still there, even when its new content is empty, and nothing
  // lies beside it.
  EXPECT_EQ(Names(), std::vector<std::string>{"code.txt"});
}

// 5000 old bytes against 35 new ones: a write that did not cut the file would leave 4965 x's at
// its end. gtest needs the names that testing::CaseName gives to be unique within the suite.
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
  // The u8 literal makes the path decode the name as UTF-8, whatever the code page of the system.
  const auto target = folder_ / fs::path(u8"Код EEPROM.txt");
  EXPECT_EQ(WriteFileAtomically(target, NewBytes), std::nullopt);
  EXPECT_EQ(testing::ReadFileBytes(target), NewBytes);
  // Counting the entries avoids turning the Cyrillic name into a narrow string, which may depend
  // on the code page.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(FileWriterTest, FailsBelowARegularFileAndLeavesItAsItWas) {
  const auto plain = folder_ / "plain.txt";
  testing::WriteFileBytes(plain, "old content");
  // The parent of this target is a file, not a folder. The fault expected is the same as for a
  // folder that does not exist.
  const auto target = plain / "code.txt";

  const auto error = WriteFileAtomically(target, NewBytes);

  // ASSERT leaves the test here if there is no error, since the lines below reach into the
  // optional.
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
  // Relative to the folder, with "/" between its parts; SetUp makes what the rows expect to find
  // there.
  std::string Target;               // in the scratch folder; empty: no name at all
  std::optional<TFileFault> Fault;  // none: writable
};

// Rows of the table name the files and the folder made in SetUp, so a change there must be matched
// in the table. Nothing called "missing" may be made.
class FileWriterCheckTest : public FileWriterTest,
                            public ::testing::WithParamInterface<TCheckCase> {
 protected:
  // locked.txt gets its content before it loses its write bits, as it could not be opened for
  // writing afterwards.
  void SetUp() override {
    testing::WriteFileBytes(folder_ / "code.txt", "old content");
    testing::WriteFileBytes(folder_ / "locked.txt", "old content");
    // No write bit on POSIX systems, the read-only mark on Windows.
    fs::permissions(folder_ / "locked.txt",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    fs::create_directory(folder_ / "folder");
  }
  // Runs before scratch_ is destroyed. Windows may refuse to delete a read-only file, so the write
  // bit is given back first.
  void TearDown() override {
    fs::permissions(folder_ / "locked.txt", fs::perms::owner_write, fs::perm_options::add);
  }
};

// The check must come before the write: once SaveFileUtf8 has run, new.txt exists and code.txt has
// new bytes, and nothing could be said of the check any more.
TEST_P(FileWriterCheckTest, AnswersAsTheWriteDoes) {
  const auto& row = GetParam();
  // Joining an empty name to folder_ would name the folder itself, and the row would no longer
  // test a missing name.
  const auto target = row.Target.empty() ? fs::path() : folder_ / fs::path(row.Target);
  const auto utf8 = target.u8string();
  // Copies the UTF-8 bytes one by one, because u8string() gives char8_t text in C++20 while the
  // functions tested take a std::string.
  const std::string name(utf8.begin(), utf8.end());
  const auto names = Names();

  const auto checked = CheckWritableUtf8(name);
  // Reduces the failure to its fault, so that a writable target compares as nullopt with nullopt.
  EXPECT_EQ(checked ? std::optional(checked->Fault) : std::nullopt, row.Fault);
  EXPECT_EQ(Names(), names) << "the check wrote something";
  EXPECT_EQ(testing::ReadFileBytes(folder_ / "code.txt"), "old content");

  const auto written = SaveFileUtf8(name, NewBytes);
  EXPECT_EQ(written ? std::optional(written->Fault) : std::nullopt, row.Fault);
  // If just one of the two failed, the comparisons with row.Fault have already reported it, and
  // there is no pair of texts to compare.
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

#ifdef _WIN32
// The user marked the file read-only: it is refused and stays as it was.
TEST_F(FileWriterTest, RefusesAReadOnlyFile) {
  const auto target = folder_ / "code.txt";
  testing::WriteFileBytes(target, "old content");
  // Without the mark the write would be free to succeed, so the test stops if it cannot be set.
  ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));

  const auto error = WriteFileAtomically(target, NewBytes);

  // Read before the mark is cleared below, to show that the refused write left it on. The clearing
  // comes ahead of the ASSERT, which may leave the test early with a file that is hard to delete.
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
  // The new name goes first and the existing file second. Both names then lead to the same 5000
  // bytes.
  ASSERT_TRUE(CreateHardLinkW((folder_ / "other-name.txt").c_str(), target.c_str(), nullptr));

  EXPECT_EQ(WriteFileAtomically(target, NewBytes), std::nullopt);

  EXPECT_EQ(testing::ReadFileBytes(target), NewBytes);
  // Had a new file been renamed over code.txt, this name would still show the 5000 x's.
  EXPECT_EQ(testing::ReadFileBytes(folder_ / "other-name.txt"), NewBytes);
  EXPECT_EQ(Names(), (std::vector<std::string>{"code.txt", "other-name.txt"}));
}

// The replacement takes the old file's attributes.
TEST_F(FileWriterTest, ReplacedFileKeepsItsAttributes) {
  const auto target = folder_ / "code.txt";
  testing::WriteFileBytes(target, "old content");
  ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_HIDDEN));

  EXPECT_EQ(WriteFileAtomically(target, NewBytes), std::nullopt);

  // Tests the one bit, as the system may set others, such as the archive mark.
  EXPECT_TRUE(GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(testing::ReadFileBytes(target), NewBytes);
  EXPECT_EQ(Names(), std::vector<std::string>{"code.txt"});
}

// A file another program holds open without sharing cannot be replaced; the
// temporary file written beside it must be removed again.
TEST_F(FileWriterTest, FailsOnAFileHeldOpenAndLeavesItAsItWas) {
  const auto target = folder_ / "code.txt";
  testing::WriteFileBytes(target, "old content");
  // Share mode 0 denies others reading, writing and deleting for as long as the handle is open.
  const HANDLE held = CreateFileW(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);

  const auto error = WriteFileAtomically(target, NewBytes);
  // Closed before the first ASSERT, so that no early return leaks the handle, and before the file
  // is read back, which the handle would prevent.
  CloseHandle(held);

  ASSERT_NE(error, std::nullopt);
  EXPECT_EQ(error->Fault, ffHeldOpen);
  EXPECT_EQ(testing::ReadFileBytes(target), "old content");
  EXPECT_EQ(Names(), std::vector<std::string>{"code.txt"});
}
#endif

}  // namespace
}  // namespace weektimer
