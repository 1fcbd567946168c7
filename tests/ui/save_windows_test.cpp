// A save only Windows can refuse: a file the user made read-only. The
// window says so in its own words and the file keeps its content.
#include "tests/ui/save_test_fixture.h"

namespace weektimer::testing {
namespace {

TEST_F(SaveTest, ReadOnlyFileIsRefusedInRussianAndKept) {
  StartUp();
  const auto target = folder_ / "file.txt";
  WriteFileBytes(target, "keep me");
  // Without the owner's write right: the read-only attribute, on Windows.
  std::filesystem::permissions(target, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  toolkit_.DialogAnswer = Utf8(target);
  ClickSave();
  std::filesystem::permissions(target, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  ASSERT_EQ(toolkit_.Messages.size(), 1u);
  EXPECT_EQ(toolkit_.Messages[0].Text,
            "Код не сохранён.\n" + Utf8(target) + ": файл только для чтения");
  EXPECT_EQ(ReadFileBytes(target), "keep me");
}

}  // namespace
}  // namespace weektimer::testing
