#include "tests/firmware/test_support.h"

namespace weektimer::test {

std::filesystem::path Fixture(const std::string& name) {
  return std::filesystem::path(WEEKTIMER_FIRMWARE_FIXTURES) / name;
}

std::string FixtureBytes(const std::string& name) { return testing::ReadFileBytes(Fixture(name)); }

}  // namespace weektimer::test
