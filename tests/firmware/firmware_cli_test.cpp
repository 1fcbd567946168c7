// weektimer decode and weektimer patch as a user runs them.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "cli/decode.h"
#include "cli/settings_json.h"
#include "code_output/code_text.h"
#include "tests/firmware/bad_hex_files.h"
#include "tests/firmware/firmware_variants.h"
#include "tests/firmware/test_support.h"

namespace weektimer {
namespace {

using test::Quoted;
using test::RunCommand;

std::string Weektimer(const std::string& arguments) {
  return Quoted(WEEKTIMER_COMMAND) + " " + arguments;
}

class BadFile : public ::testing::TestWithParam<test::TBadHexFile> {
 protected:
  void SetUp() override { test::WriteBytes(input_, GetParam().Text); }
  std::string Location() const {
    return input_.string() + ":" + std::to_string(GetParam().Line) + ": ";
  }
  test::TScratchFolder folder_;
  std::filesystem::path input_ = folder_ / "bad.hex";
};

TEST_P(BadFile, DecodeNamesFileLineAndReason) {
  const auto result = RunCommand(Weektimer("decode " + Quoted(input_)));
  EXPECT_EQ(result.Status, 1);
  EXPECT_EQ(result.Out, "");
  EXPECT_EQ(result.Err, "weektimer: " + Location() + result.Err.substr(11 + Location().size()));
  EXPECT_NE(result.Err.find(GetParam().Reason), std::string::npos) << result.Err;
}

TEST_P(BadFile, PatchWritesNothing) {
  const auto output = folder_ / "out.hex";
  const auto result = RunCommand(Weektimer("patch " + Quoted(input_) + " -i 1=07:00-08:00@mon -o " + Quoted(output)));
  EXPECT_EQ(result.Status, 1);
  EXPECT_TRUE(result.Err.starts_with("weektimer: " + Location())) << result.Err;
  EXPECT_FALSE(std::filesystem::exists(output));
  EXPECT_EQ(test::ReadBytes(input_), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(Reader, BadFile, ::testing::ValuesIn(test::BadHexFiles()),
                         [](const auto& info) { return info.param.Name; });

class PatchInPlace : public ::testing::Test {
 protected:
  void SetUp() override {
    original_ = test::ReadBytes(test::Fixture("records_32.hex"));
    test::WriteBytes(firmware_, original_);
  }
  test::TScratchFolder folder_;
  std::filesystem::path firmware_ = folder_ / "firmware.hex";
  std::string original_;
};

TEST_F(PatchInPlace, OutputMayBeTheInputItself) {
  const auto result = RunCommand(Weektimer("patch " + Quoted(firmware_) +
                                           " -i 2=07:00-08:00@mon-fri -c 5 -o " + Quoted(firmware_)));
  ASSERT_EQ(result.Status, 0) << result.Err;
  // One summary line on standard error, nothing on standard output.
  EXPECT_EQ(result.Out, "");
  EXPECT_EQ(result.Err, "weektimer: " + firmware_.string() +
                            ": 12 changes to the EEPROM region; 2 lines rewritten, 0 records added\n");
  const auto decoded = RunCommand(Weektimer("decode -f json " + Quoted(firmware_)));
  ASSERT_EQ(decoded.Status, 0) << decoded.Err;
  EXPECT_NE(decoded.Out.find(R"({ "on": "07:00", "off": "08:00", "days": ["mon","tue","wed","thu","fri"] })"),
            std::string::npos) << decoded.Out;
  EXPECT_NE(decoded.Out.find(R"("correction": 5)"), std::string::npos);
}

TEST_F(PatchInPlace, AFailedRunLeavesBothFilesAsTheyWere) {
  const auto output = folder_ / "out.hex";
  test::WriteBytes(output, "kept\n");
  struct TRun {
    std::string Arguments;
    int Status;
  };
  for (const auto& run : {TRun{"-i 3=24:00-08:00 -o " + Quoted(output), 2},
                          TRun{"-c 1000 -o " + Quoted(firmware_), 2},
                          TRun{Quoted(folder_ / "missing.json") + " -o " + Quoted(firmware_), 1},
                          TRun{"-o " + Quoted(folder_ / "no-such-folder" / "out.hex"), 1},
                          TRun{"-i 1=07:00-08:00", 2}}) {
    const auto result = RunCommand(Weektimer("patch " + Quoted(firmware_) + " " + run.Arguments));
    EXPECT_EQ(result.Status, run.Status) << run.Arguments << "\n" << result.Err;
    EXPECT_TRUE(result.Err.starts_with("weektimer: ")) << result.Err;
    EXPECT_EQ(test::ReadBytes(firmware_), original_) << run.Arguments;
    EXPECT_EQ(test::ReadBytes(output), "kept\n") << run.Arguments;
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 2)
      << "no temporary file left behind";
}

TEST_F(PatchInPlace, DryRunTellsEachChangeAndWritesNothing) {
  const auto output = folder_ / "out.hex";
  const auto result = RunCommand(Weektimer("patch " + Quoted(firmware_) +
                                           " -i 1=06:00-07:30@mon-fri -i 3=21:30-05:45@sat,sun "
                                           "-s 12:00@sun -c -7 --dry-run -o " + Quoted(output)));
  ASSERT_EQ(result.Status, 0) << result.Err;
  EXPECT_EQ(result.Out,
            "interval 1 off time: 07:00 -> 07:30\n"
            "start weekday: Wed -> Sun\n"
            "2 changes; 2 lines to rewrite, 0 records to add\n");
  EXPECT_FALSE(std::filesystem::exists(output));
  EXPECT_EQ(test::ReadBytes(firmware_), original_);
}

TEST(DecodeCommand, ShowsTheSettingsOfTheSavedCodeFile) {
  const auto result = RunCommand(Weektimer("decode " + Quoted(test::Fixture("code_file.txt"))));
  ASSERT_EQ(result.Status, 0) << result.Err;
  EXPECT_EQ(result.Err, "");
  EXPECT_EQ(result.Out,
            "Interval  On     Off    Days                         Status\n"
            "1         06:00  07:00  Mon Tue Wed Thu Fri          within the day\n"
            "2         00:00  00:00  none                         no days\n"
            "3         21:30  05:45  Sat Sun                      over midnight\n"
            "4         00:00  00:00  none                         no days\n"
            "5         00:00  00:00  none                         no days\n"
            "6         00:00  00:00  none                         no days\n"
            "7         00:00  00:00  none                         no days\n"
            "8         00:00  00:00  none                         no days\n"
            "\n"
            "Start       12:00 Wed\n"
            "Correction  -7 steps, -18.4569 seconds per day, word 8007\n");
}

TEST(DecodeCommand, AFolderOrAMissingFileIsAFileError) {
  test::TScratchFolder folder;
  for (const auto& path : {folder.Path(), folder / "missing.hex"}) {
    const auto result = RunCommand(Weektimer("decode " + Quoted(path)));
    EXPECT_EQ(result.Status, 1) << result.Err;
    EXPECT_TRUE(result.Err.starts_with("weektimer: " + path.string() + ": ")) << result.Err;
  }
}

TEST(DecodeCommand, AMissingPartOfTheRegionIsNamedOncePerItem) {
  const auto file = test::Fixture("partly_missing.hex");
  const auto result = RunCommand(Weektimer("decode " + Quoted(file)));
  EXPECT_EQ(result.Status, 1);
  const std::string name = file.string();
  EXPECT_EQ(result.Err,
            "weektimer: " + name + ": 0x4220: interval 5 on time: the file holds no byte here\n"
            "weektimer: " + name + ": 0x4224: interval 5 off time: the file holds no byte here\n"
            "weektimer: " + name + ": 0x4228: interval 6 on time: the file holds no byte here\n"
            "weektimer: " + name + ": 0x422C: interval 6 off time: the file holds no byte here\n"
            "weektimer: " + name + ": 0x4248: interval 5 days: the file holds no byte here\n"
            "weektimer: " + name + ": 0x424A: interval 6 days: the file holds no byte here\n"
            "weektimer: " + name + ": 0x424C: interval 7 days: the file holds no byte here\n"
            "weektimer: " + name + ": 0x424E: interval 8 days: the file holds no byte here\n"
            "weektimer: " + name + ": 0x425A: filler: the file holds no byte here\n"
            "weektimer: " + name + ": no settings read: 9 errors in the EEPROM region 0x4200..0x425F\n");
}

TEST(DecodeCommand, ItsSettingsFileGivesBackTheCodeThroughEncode) {
  const auto file = test::Fixture("uneven_split.hex");
  const auto result =
      RunCommand(Weektimer("decode -f json " + Quoted(file)) + " | " + Weektimer("encode -"));
  ASSERT_EQ(result.Status, 0) << result.Err;
  EXPECT_EQ(result.Out, test::ReadBytes(test::Fixture("code_file.txt")));
}

TEST(DecodeCommand, ImpossibleValuesAreErrorsAndOddFillerAWarning) {
  test::TScratchFolder folder;
  auto code = test::ReadBytes(test::Fixture("code_file.txt"));
  // interval 1 on time 0x0568 -> 0x0668 (1640 minutes) and the last filler byte 0x00.
  const auto replace = [&code](const std::string& from, const std::string& to) {
    code.replace(code.find(from), from.size(), to);
  };
  replace(":10420000010068000100A4000000000000000000A0", ":10420000060068000100A40000000000000000009B");
  replace(":1042500002000200D00080000700FF00FF00FF0006", ":1042500002000200D00080000700FF00FF00000005");
  test::WriteBytes(folder / "odd.txt", code);
  const auto name = (folder / "odd.txt").string();
  const auto result = RunCommand(Weektimer("decode " + Quoted(folder / "odd.txt")));
  EXPECT_EQ(result.Status, 1);
  EXPECT_EQ(result.Out, "");
  EXPECT_EQ(result.Err,
            "weektimer: " + name + ": 0x4200: interval 1 on time 0x0668 is above 1439 minutes (23:59)\n"
            "weektimer: warning: " + name + ": 0x425E: filler byte 0x00, expected 0xFF\n"
            "weektimer: " + name + ": no settings read: 1 error in the EEPROM region 0x4200..0x425F\n");
}

TEST(DecodeCommand, AWarningAloneStillGivesTheSettings) {
  test::TScratchFolder folder;
  auto code = test::ReadBytes(test::Fixture("code_file.txt"));
  const std::string from = ":1042500002000200D00080000700FF00FF00FF0006";
  code.replace(code.find(from), from.size(), ":1042500002000200D00080000701FF00FF00FF0005");
  test::WriteBytes(folder / "pad.txt", code);
  const auto result = RunCommand(Weektimer("decode -f json " + Quoted(folder / "pad.txt")));
  EXPECT_EQ(result.Status, 0);
  EXPECT_EQ(result.Err, "weektimer: warning: " + (folder / "pad.txt").string() +
                            ": 0x4259: pad byte 0x01, expected 0x00\n");
  EXPECT_EQ(result.Out, SettingsJson(test::OldSettings()));
}

TTimerSettings RandomSettings(std::mt19937& random) {
  auto below = [&random](unsigned n) { return static_cast<unsigned>(random() % n); };
  TTimerSettings settings;
  for (auto& interval : settings.Intervals) {
    interval = {below(24), below(60), below(24), below(60), {}};
    for (auto& day : interval.Days) day = below(2) == 1;
  }
  settings.Start = {below(24), below(60), below(7)};
  settings.Correction = {static_cast<int>(below(1099)) - 99};
  return settings;
}

TEST(DecodeRoundTrip, EncodeDecodeJsonEncodeGivesTheSameBytes) {
  std::mt19937 random(20240611);
  for (int run = 0; run < 500; ++run) {
    const auto settings = RandomSettings(random);
    const auto code = CodeText(MakeCode(BuildEepromImage(settings)));
    std::ostringstream messages;
    const auto json = DecodeFirmware(code, "code", "json", messages);
    EXPECT_EQ(messages.str(), "");
    TTimerSettings read;
    ApplySettingsJson(json, "decoded", read);
    ASSERT_EQ(CodeText(MakeCode(BuildEepromImage(read))), code) << json;
  }
}

}  // namespace
}  // namespace weektimer
