// decode and patch as a user runs them, on every firmware fixture, every fuzz
// seed and every file the reader refuses, against what an earlier build
// answered: standard output, standard error, the exit status and the file
// written, for each way of running them (transcripts/INPUT.txt).
//
// Any change to what these commands read, write or say shows here, so a
// rework of the engine can show that it changed nothing a user sees. Run
// with WEEKTIMER_UPDATE_TRANSCRIPTS=1 to write them anew after an intended
// change (patch_golden_test.cpp's files too); WEEKTIMER_TRANSCRIPT_COMMAND
// then names the build that answers (by default this one).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/firmware/bad_hex_files.h"
#include "tests/firmware/test_support.h"
#include "tests/support/case_name.h"
#include "tests/support/run_command.h"

namespace weektimer {
namespace {

struct TInput {
  std::string Name;  // of its transcript
  std::string Bytes;
};

std::vector<TInput> Inputs() {
  std::vector<TInput> inputs;
  for (const auto& input : test::FixturesAndSeeds()) {
    const auto extension = input.Path.extension();
    if (!input.IsSeed && extension != ".hex" && extension != ".txt") continue;
    if (input.Path.filename() == "CMakeLists.txt") continue;
    inputs.push_back({input.Key, testing::ReadFileBytes(input.Path)});
  }
  for (const auto& bad : test::BadHexFiles()) inputs.push_back({"bad-" + bad.Name, bad.Text});
  return inputs;
}

std::vector<std::string> WithExampleSettings() {
  std::vector<std::string> args = {"patch", "in.hex"};
  args.insert(args.end(), test::ExampleSettings.begin(), test::ExampleSettings.end());
  args.insert(args.end(), {"-o", "out.hex"});
  return args;
}

// Each way of running the commands on the input, in.hex; out.hex is the file
// a patch writes. "-" reads the input from standard input.
const std::vector<std::vector<std::string>>& Runs() {
  static const std::vector<std::vector<std::string>> runs = {
      {"decode", "in.hex"},
      {"decode", "-f", "json", "in.hex"},
      {"decode", "-"},
      {"patch", "in.hex", "-o", "out.hex"},
      WithExampleSettings(),
      {"patch", "in.hex", "-i", "8=13:13-14:14@sun", "-c", "999", "--drop-text-lines", "-o",
       "out.hex"},
      {"patch", "in.hex", "-c", "5", "--dry-run"},
      {"patch", "in.hex", "-c", "5", "--dry-run", "--drop-text-lines"},
      {"patch", "-", "-c", "5", "--drop-text-lines", "-o", "-"},
  };
  return runs;
}

// What the runs gave, one section each, as a reviewer reads it.
std::string Transcript(const std::filesystem::path& command, const std::string& input) {
  std::string transcript;
  for (const auto& args : Runs()) {
    testing::TScratchFolder folder;
    testing::WriteFileBytes(folder / "in.hex", input);
    testing::TCommandRun run{.Args = args, .WorkingFolder = folder.Path()};
    if (std::find(args.begin(), args.end(), "-") != args.end()) run.Input = input;
    const auto result = testing::RunCommand(command, run);
    transcript += "$ weektimer";
    for (const auto& arg : args) transcript += " " + arg;
    transcript += "\nexit " + std::to_string(result.ExitStatus) + "\n--- standard error\n" +
                  result.Err + "--- standard output\n" + result.Out;
    const auto written = folder / "out.hex";
    if (std::filesystem::exists(written))
      transcript += "--- out.hex\n" + testing::ReadFileBytes(written);
    transcript += "\n";
  }
  return transcript;
}

class Transcripts : public ::testing::TestWithParam<TInput> {};

TEST_P(Transcripts, AreThoseOfTheEarlierBuild) {
  const auto expected = test::Fixture("transcripts") / (GetParam().Name + ".txt");
  if (std::getenv("WEEKTIMER_UPDATE_TRANSCRIPTS")) {
    const char* other = std::getenv("WEEKTIMER_TRANSCRIPT_COMMAND");
    testing::WriteFileBytes(expected,
                            Transcript(other ? other : WEEKTIMER_COMMAND, GetParam().Bytes));
    return;
  }
  ASSERT_TRUE(std::filesystem::exists(expected)) << expected << " is missing";
  // Compared as text, so a difference shows where it lies.
  EXPECT_EQ(Transcript(WEEKTIMER_COMMAND, GetParam().Bytes), testing::ReadFileBytes(expected));
}

INSTANTIATE_TEST_SUITE_P(EveryInput, Transcripts, ::testing::ValuesIn(Inputs()), testing::CaseName);

}  // namespace
}  // namespace weektimer
