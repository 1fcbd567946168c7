// Where the next save dialog opens after a path was chosen: the paths of
// the system the window runs on (a backslash parts a Windows path only).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "ui/save_code.h"

namespace weektimer::testing {
namespace {

struct TFolderCase {
  const char* Name;
  std::string Path;
  std::string Folder;
};

std::vector<TFolderCase> FolderCases() {
#ifdef _WIN32
  return {{"Backslashes", "C:\\Users\\Код\\code.txt", "C:\\Users\\Код"},
          {"Slashes", "C:/data/code.txt", "C:/data"},
          {"DriveRoot", "C:\\code.txt", "C:\\"},
          {"DriveOnly", "D:code.txt", "D:"},
          {"Share", "\\\\server\\share\\code.txt", "\\\\server\\share"},
          {"BareName", "code.txt", ""}};
#else
  return {{"Nested", "/home/user/Код/code.txt", "/home/user/Код"},
          {"Root", "/code.txt", "/"},
          {"Relative", "data/code.txt", "data"},
          // A backslash is part of a name here, not a separator.
          {"BackslashInName", "/tmp/a\\b.txt", "/tmp"},
          {"BareName", "code.txt", ""}};
#endif
}

class FolderOfTest : public ::testing::TestWithParam<TFolderCase> {};

TEST_P(FolderOfTest, IsWhereTheNextDialogOpens) {
  EXPECT_EQ(FolderOf(GetParam().Path), GetParam().Folder);
}

INSTANTIATE_TEST_SUITE_P(Paths, FolderOfTest, ::testing::ValuesIn(FolderCases()), CaseName);

}  // namespace
}  // namespace weektimer::testing
