/*
 * Locates the firmware fixtures under a folder fixed at build time and lists them together with
 * the fuzzer's seeds, under key prefixes that keep equal names apart.
 */
#include "tests/firmware/test_support.h"

namespace weektimer::test {

std::filesystem::path Fixture(const std::string& name) {
  return std::filesystem::path(WEEKTIMER_FIRMWARE_FIXTURES) / name;
}

std::string FixtureBytes(const std::string& name) { return testing::ReadFileBytes(Fixture(name)); }

std::vector<TNamedInput> FixturesAndSeeds() {
  const auto fixtures = Fixture("");
  // The empty name leaves a trailing separator, which the first parent_path() strips; the second
  // goes up a folder.
  const auto corpus = fixtures.parent_path().parent_path() / "fuzz" / "corpus";
  std::vector<TNamedInput> inputs;
  for (const auto& [folder, prefix] :
       {std::pair{fixtures, "firmware-"}, std::pair{corpus, "corpus-"}})
    for (const auto& name : testing::NamesIn(folder))
      if (std::filesystem::is_regular_file(folder / name))
        inputs.push_back({folder / name, prefix + name, folder == corpus});
  return inputs;
}

}  // namespace weektimer::test
