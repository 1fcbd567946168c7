// Where the next save dialog opens after a Windows path was chosen.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/case_name.h"
#include "ui/save_code.h"

namespace weektimer::testing {
namespace {

struct TFolderCase {
  const char* Name;
  std::string Path;
  std::string Folder;
};

class FolderOfTest : public ::testing::TestWithParam<TFolderCase> {};

TEST_P(FolderOfTest, IsWhereTheNextDialogOpens) {
  EXPECT_EQ(FolderOf(GetParam().Path), GetParam().Folder);
}

INSTANTIATE_TEST_SUITE_P(
    WindowsPaths, FolderOfTest,
    ::testing::Values(TFolderCase{"Backslashes", "C:\\Users\\Код\\code.txt", "C:\\Users\\Код"},
                      TFolderCase{"Slashes", "C:/data/code.txt", "C:/data"},
                      TFolderCase{"DriveRoot", "C:\\code.txt", "C:\\"},
                      TFolderCase{"DriveOnly", "D:code.txt", "D:"},
                      TFolderCase{"Share", "\\\\server\\share\\code.txt", "\\\\server\\share"},
                      TFolderCase{"BareName", "code.txt", ""}),
    CaseName);

}  // namespace
}  // namespace weektimer::testing
