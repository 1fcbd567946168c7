/*
 * Locates the firmware tests' input files and takes expected output from recorded ones.
 * FixturesAndSeeds pairs each input with a key, and PatchedWithExampleSettings uses a firmware key
 * to cut the patched file out of that input's transcript.
 */
#include "tests/firmware/test_support.h"

#include <stdexcept>

namespace weektimer::test {

std::filesystem::path Fixture(const std::string& name) {
  return std::filesystem::path(WEEKTIMER_FIRMWARE_FIXTURES) / name;
}

std::string FixtureBytes(const std::string& name) { return testing::ReadFileBytes(Fixture(name)); }

std::vector<TNamedInput> FixturesAndSeeds() {
  const auto fixtures = Fixture("");
  const auto corpus = fixtures.parent_path().parent_path() / "fuzz" / "corpus";
  std::vector<TNamedInput> inputs;
  for (const auto& [folder, prefix] :
       {std::pair{fixtures, "firmware-"}, std::pair{corpus, "corpus-"}})
    for (const auto& name : testing::NamesIn(folder))
      if (std::filesystem::is_regular_file(folder / name))
        inputs.push_back({folder / name, prefix + name, folder == corpus});
  return inputs;
}

// Order and spelling must match the transcripts' command line, since PatchedWithExampleSettings
// joins these with spaces and searches for the result.
const std::vector<std::string> ExampleSettings = {
    "-i", "1=07:30-08:15@mon-fri", "-i", "2=22:00-06:00@sat,sun", "-s", "06:00@sun", "-c", "-12"};

std::string PatchedWithExampleSettings(const std::string& key) {
  std::string command = "$ weektimer patch in.hex";
  for (const auto& option : ExampleSettings) command += " " + option;
  command += " -o out.hex\n";
  const auto transcript = FixtureBytes("transcripts/" + key + ".txt");
  const auto run = transcript.find(command);
  if (run == std::string::npos)
    throw std::runtime_error(key + ": no patch with the example settings");
  // The file runs up to the blank line before the next run.
  const std::string heading = "--- out.hex\n";
  const auto begin = transcript.find(heading, run) + heading.size();
  // The match starts at the blank line's own newline, so the file keeps its last line end. After
  // the last run find gives npos, and substr then stops at the transcript's end.
  const auto next = transcript.find("\n$ weektimer", begin);
  return transcript.substr(begin, next - begin);
}

}  // namespace weektimer::test
