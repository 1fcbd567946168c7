// weektimer patch on every firmware fixture and every fuzz seed with every
// setting given a value of its own, against the bytes an earlier build wrote
// (patched/). The transcripts hold what patch writes with the defaults and
// the example settings; this adds the settings that touch every byte of the
// region. Any change to how patch reads or writes that alters one byte shows
// here.
//
// patched/INPUT.full holds the expected file; patched/INPUT.full.refused
// the expected message after "FILE:" for an input patch must refuse (or all
// of it, with FILE for the path, when it names the file otherwise). Run with
// WEEKTIMER_UPDATE_TRANSCRIPTS=1, as for the transcripts, to write them anew
// after an intended change.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/firmware/test_support.h"
#include "tests/support/case_name.h"
#include "tests/support/run_command.h"

namespace weektimer {
namespace {

struct TSettingsCase {
  std::string Name;
  std::vector<std::string> Options;
};

const TSettingsCase FullSettings = {"full", {"-i", "1=00:00-23:59@mon-sun",
                                             "-i", "2=01:01-02:02@mon",
                                             "-i", "3=03:03-04:04@tue",
                                             "-i", "4=05:05-06:06@wed",
                                             "-i", "5=07:07-08:08@thu",
                                             "-i", "6=09:09-10:10@fri",
                                             "-i", "7=11:11-12:12@sat",
                                             "-i", "8=13:13-14:14@sun",
                                             "-s", "23:59@sat",
                                             "-c", "999"}};

struct TGoldenCase {
  std::string Name;
  std::filesystem::path Input;
  std::string Key;  // "folder-file", the name of its expected files
  TSettingsCase Settings;
};

std::vector<TGoldenCase> GoldenCases() {
  std::vector<TGoldenCase> cases;
  for (const auto& input : test::FixturesAndSeeds()) {
    if (!input.IsSeed && input.Path.extension() != ".hex" &&
        input.Path.filename() != "code_file.txt")
      continue;
    cases.push_back({input.Key + "_" + FullSettings.Name, input.Path, input.Key, FullSettings});
  }
  return cases;
}

class PatchedBytes : public ::testing::TestWithParam<TGoldenCase> {};

TEST_P(PatchedBytes, AreThoseOfTheEarlierBuild) {
  const auto& param = GetParam();
  testing::TScratchFolder folder;
  const auto output = folder / "out.hex";
  std::vector<std::string> args = {"patch", param.Input.string()};
  args.insert(args.end(), param.Settings.Options.begin(), param.Settings.Options.end());
  args.insert(args.end(), {"-o", output.string()});
  const auto result = testing::RunCommand(WEEKTIMER_COMMAND, {args});

  const auto expected = test::Fixture("patched") / (param.Key + "." + param.Settings.Name);
  auto refused = expected;
  refused += ".refused";
  const std::string prefix = "weektimer: " + param.Input.string() + ":";
  // A message that names the file elsewhere ("FILE is empty") is kept
  // whole, FILE standing for the input's path.
  auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
    return text;
  };
  const bool refusedNow = result.ExitStatus != 0;
  if (std::getenv("WEEKTIMER_UPDATE_TRANSCRIPTS")) {
    std::filesystem::remove(expected);
    std::filesystem::remove(refused);
    if (refusedNow)
      testing::WriteFileBytes(refused, result.Err.starts_with(prefix)
                                           ? result.Err.substr(prefix.size())
                                           : replaced(result.Err, param.Input.string(), "FILE"));
    else
      std::filesystem::copy_file(output, expected);
    return;
  }
  if (std::filesystem::exists(refused)) {
    const auto words = testing::ReadFileBytes(refused);
    EXPECT_EQ(result.ExitStatus, 1);
    EXPECT_EQ(result.Err, words.starts_with("weektimer: ")
                              ? replaced(words, "FILE", param.Input.string())
                              : prefix + words);
    EXPECT_FALSE(std::filesystem::exists(output));
    return;
  }
  ASSERT_EQ(result.ExitStatus, 0) << result.Err;
  ASSERT_TRUE(std::filesystem::exists(expected)) << expected << " is missing";
  // Compared as text, so a difference shows where it lies.
  EXPECT_EQ(testing::ReadFileBytes(output), testing::ReadFileBytes(expected));
}

INSTANTIATE_TEST_SUITE_P(EveryInput, PatchedBytes, ::testing::ValuesIn(GoldenCases()),
                         testing::CaseName);

}  // namespace
}  // namespace weektimer
