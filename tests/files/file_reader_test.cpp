// The reader of the files the user names: within its limits, refused past
// them before or while it reads, and the failures it tells apart.
#include "files/file_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/case_name.h"
#include "tests/support/files.h"

namespace weektimer {
namespace {

struct TReadCase {
  std::string Name;
  std::string Path;  // in the scratch folder, which holds "ten.txt" (10 bytes) and "folder"
  TReadLimits Limits;
  std::optional<std::string> Bytes;
  TFileFault Fault = ffOther;
  std::optional<std::uint64_t> Size = {};
  bool Missing = false;
};

class FileReader : public ::testing::TestWithParam<TReadCase> {
 protected:
  void SetUp() override {
    testing::WriteFileBytes(scratch_ / "ten.txt", "0123456789");
    std::filesystem::create_directory(scratch_ / "folder");
  }
  testing::TScratchFolder scratch_;
};

TEST_P(FileReader, ReadsWithinItsLimitsOnly) {
  const auto& row = GetParam();
  const auto read = ReadFileUtf8((scratch_ / row.Path).string(), row.Limits);
  EXPECT_EQ(read.Bytes, row.Bytes);
  if (row.Bytes) return;
  EXPECT_EQ(read.Fault, row.Fault);
  EXPECT_EQ(read.Size, row.Size);
  EXPECT_EQ(read.Missing, row.Missing);
  EXPECT_FALSE(read.Reason.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, FileReader,
    ::testing::Values(TReadCase{"Unlimited", "ten.txt", {}, "0123456789"},
                      TReadCase{"AtTheLimit", "ten.txt", {.MaxSize = 10}, "0123456789"},
                      // Refused by its size before it is read: the size is told.
                      TReadCase{
                          "PastTheLimit", "ten.txt", {.MaxSize = 9}, std::nullopt, ffTooLarge, 10},
                      // A file's lines are the HEX reader's to refuse.
                      TReadCase{"LongLineOfAFile", "ten.txt", {.MaxLineLength = 4}, "0123456789"},
                      TReadCase{"Missing", "none.txt", {}, std::nullopt, ffOther, {}, true},
                      TReadCase{"Folder", "folder", {}, std::nullopt, ffIsFolder}),
    testing::CaseName);

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// A name below a file is as missing as one that is not there; a name too
// long for the system is not missing, and is told apart.
INSTANTIATE_TEST_SUITE_P(
    PosixNames, FileReader,
    ::testing::Values(TReadCase{"BelowAFile", "ten.txt/x", {}, std::nullopt, ffOther, {}, true},
                      TReadCase{
                          "NameTooLong", std::string(300, 'n'), {}, std::nullopt, ffNameTooLong}),
    testing::CaseName);

// What has no size is refused as it passes the limit, with no size to tell,
// and an endless line stops the reading at once.
TEST(FileReaderOfADevice, IsRefusedAsItPassesTheLimit) {
  const auto read = ReadFileUtf8("/dev/zero", {.MaxSize = 1 << 20});
  EXPECT_EQ(read.Bytes, std::nullopt);
  EXPECT_EQ(read.Fault, ffTooLarge);
  EXPECT_EQ(read.Size, std::nullopt);
}

TEST(FileReaderOfADevice, StopsAtTheFirstPieceWithALongLine) {
  const auto read = ReadFileUtf8("/dev/zero", {.MaxSize = 16 << 20, .MaxLineLength = 1024});
  ASSERT_TRUE(read.Bytes);
  EXPECT_EQ(read.Bytes->size(), std::size_t{64} << 10);
}
#endif

}  // namespace
}  // namespace weektimer
