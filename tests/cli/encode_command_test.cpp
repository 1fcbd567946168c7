// `weektimer encode` run as a user runs it: the real binary, its standard
// output, standard error, exit status and the files it leaves behind.
#include <gtest/gtest.h>

#include "cli/settings_json.h"
#include "code_output/code_text.h"
#include "code_output/summary.h"
#include "tests/property/random_settings.h"
#include "tests/support/case_name.h"
#include "tests/support/default_code.h"
#include "tests/support/run_command.h"

namespace weektimer {
namespace {

using testing::ReadFileBytes;
using testing::TCommandResult;
using testing::TCommandRun;
using testing::TScratchFolder;
using testing::WriteFileBytes;

// The binary's path enters here alone; the other overload, and through it the runs given as plain
// arguments, end in this call.
TCommandResult Weektimer(const TCommandRun& run) {
  return testing::RunCommand(WEEKTIMER_BINARY, run);
}
TCommandResult Weektimer(std::vector<std::string> args) {
  return Weektimer(TCommandRun{std::move(args)});
}

TEST(EncodeCommand, DefaultsGiveTheEightLinesByteForByte) {
  const auto result = Weektimer({"encode"});
  EXPECT_EQ(result.ExitStatus, 0) << result.Err;
  EXPECT_EQ(result.Err, "");
  // The reference is measured before it is used: if its length is wrong, the test stops here and
  // blames the reference, not the command. ASSERT_EQ is needed for that, as EXPECT_EQ would go on
  // to the comparison.
  ASSERT_EQ(testing::DefaultCodeBytes.size(), 338u);
  EXPECT_EQ(result.Out, testing::DefaultCodeBytes);
}

// Works one set of values through by hand. 07:30 is minute 450, 01C2, and 08:15 is minute 495,
// 01EF; Monday and Sunday are bits 0 and 6 of the day mask, 41; Sunday is weekday 06; 23:59 is
// minute 1439, 059F; 999 steps give 32768 - 999 = 31769, 7C19.
TEST(EncodeCommand, SummaryOfIntervalStartAndCorrection) {
  const auto result = Weektimer(
      {"encode", "-i", "1=07:30-08:15@mon,sun", "-s", "23:59@sun", "-c", "999", "-f", "summary"});
  EXPECT_EQ(result.ExitStatus, 0) << result.Err;
  // The newline is demanded before it is cut off, so that the next line drops that character and
  // no digit.
  ASSERT_TRUE(result.Out.ends_with("\n"));
  const auto line = result.Out.substr(0, result.Out.size() - 1);
  // 153 is eight time pairs of 10 characters, eight day masks with two blanks between them (30), 2
  // + 4 + 4 for weekday, start time and correction, and 11 separators of 3: 80 + 30 + 10 + 33.
  EXPECT_EQ(line.size(), 153u);
  EXPECT_TRUE(line.starts_with("01C2  01EF | ")) << line;
  EXPECT_TRUE(line.ends_with("06 | 059F | 7C19")) << line;
  EXPECT_EQ(line,
            "01C2  01EF | 0000  0000 | 0000  0000 | 0000  0000 | 0000  0000 | 0000  0000 | "
            "0000  0000 | 0000  0000 | 41  00  00  00  00  00  00  00 | 06 | 059F | 7C19");
}

// Each format against the core's own form of the same settings: the command
// must hand the right thing to the right function and add nothing but the
// newline of a text line.
struct TFormatCase {
  std::string Name;
  std::string Format;  // empty: no -f
  // A plain function pointer: it takes named functions such as CodeOf as well as the lambdas of
  // the list below, which may therefore capture nothing.
  std::string (*Expected)(const TTimerSettings&);
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failing case would be shown as a dump of its bytes. The same holds for the other PrintTo
// functions here.
void PrintTo(const TFormatCase& c, std::ostream* os) { *os << c.Name; }

class EncodeFormat : public ::testing::TestWithParam<TFormatCase> {};

// SomeSettings below holds the same settings as fields, so the two must be changed together.
// Interval 2 runs past midnight, fri-mon wraps around the end of the week, and -37 is a value
// although it starts like an option.
const std::vector<std::string> SomeSettingOptions = {
    "-i", "2=22:00-06:00@fri-mon", "-i", "5=12:00-12:30@wed", "-s", "06:45@thu", "-c", "-37"};

// Option numbers count from 1 and the array from 0, so interval 2 is Intervals[1] and interval 5
// is Intervals[4]. The range fri-mon sets Friday, Saturday, Sunday and Monday, which are entries
// 4, 5, 6 and 0 with Monday first; thu is weekday 3.
TTimerSettings SomeSettings() {
  TTimerSettings settings;
  settings.Intervals[1] = {22, 0, 6, 0, {true, false, false, false, true, true, true}};
  settings.Intervals[4] = {12, 0, 12, 30, {false, false, true, false, false, false, false}};
  settings.Start = {6, 45, 3};
  settings.Correction.CorrectionSteps = -37;
  return settings;
}

// The expected text is computed in the test process from settings written as fields, so a
// difference points to how the command reads its options or picks and prints the format. The
// digits themselves are pinned by the two tests above.
TEST_P(EncodeFormat, WritesTheCoresFormOfTheSettings) {
  auto args = std::vector<std::string>{"encode"};
  args.insert(args.end(), SomeSettingOptions.begin(), SomeSettingOptions.end());
  // An empty Format leaves -f away altogether, which is how the default format gets tested;
  // passing it on would hand the command an empty format name.
  if (!GetParam().Format.empty()) args.insert(args.end(), {"-f", GetParam().Format});
  const auto result = Weektimer(args);
  EXPECT_EQ(result.ExitStatus, 0) << result.Err;
  EXPECT_EQ(result.Err, "");
  EXPECT_EQ(result.Out, GetParam().Expected(SomeSettings()));
}

std::string CodeOf(const TTimerSettings& s) { return CodeText(MakeCode(BuildEepromImage(s))); }

// DefaultIsCode and Code share one expected function, so leaving -f out and writing -f code have
// to print the same bytes. SummaryText and ImageText give a line without its end, which the
// lambdas add; CodeOf and SettingsJson are compared as they return.
INSTANTIATE_TEST_SUITE_P(
    Formats, EncodeFormat,
    ::testing::Values(
        TFormatCase{"DefaultIsCode", "", CodeOf}, TFormatCase{"Code", "code", CodeOf},
        TFormatCase{"Summary", "summary",
                    [](const TTimerSettings& s) { return SummaryText(ValueTexts(s)) + "\n"; }},
        TFormatCase{"Image", "image",
                    [](const TTimerSettings& s) { return ImageText(BuildEepromImage(s)) + "\n"; }},
        TFormatCase{"Json", "json", SettingsJson}),
    testing::CaseName);

// The same settings given as options and as a settings file.
struct TSameSettingsCase {
  // Options and Json must describe the same settings, and these must differ from the defaults, or
  // the test refuses the case.
  std::string Name;
  std::vector<std::string> Options;
  std::string Json;
};
void PrintTo(const TSameSettingsCase& c, std::ostream* os) { *os << c.Name; }

class OptionsAndFile : public ::testing::TestWithParam<TSameSettingsCase> {
 protected:
  // GoogleTest builds a new fixture for each test, so no case shares its folder object with
  // another.
  TScratchFolder folder_;
};

// Feeds one set of settings in by three routes, as options, as a named file and on standard input
// under the name -, and takes the output of the options as the measure for the other two.
TEST_P(OptionsAndFile, GiveTheSameBytes) {
  auto args = std::vector<std::string>{"encode"};
  args.insert(args.end(), GetParam().Options.begin(), GetParam().Options.end());
  const auto fromOptions = Weektimer(args);
  // Both preconditions use ASSERT because the comparisons below mean nothing without them: two
  // failed runs would agree on empty output, and options that were ignored would agree with a file
  // that was ignored too.
  ASSERT_EQ(fromOptions.ExitStatus, 0) << fromOptions.Err;
  ASSERT_NE(fromOptions.Out, testing::DefaultCodeBytes) << "the options changed nothing";

  WriteFileBytes(folder_ / "settings.json", GetParam().Json);
  const auto fromFile = Weektimer({"encode", (folder_ / "settings.json").string()});
  EXPECT_EQ(fromFile.ExitStatus, 0) << fromFile.Err;
  EXPECT_EQ(fromFile.Out, fromOptions.Out);

  // The second member of TCommandRun is what the process reads on standard input; here the same
  // JSON arrives with no file name.
  const auto fromInput = Weektimer(TCommandRun{{"encode", "-"}, GetParam().Json});
  EXPECT_EQ(fromInput.ExitStatus, 0) << fromInput.Err;
  EXPECT_EQ(fromInput.Out, fromOptions.Out);
}

// In the file the position in the list is the interval's number, so seven empty objects put the
// last entry at interval 8. A key left out keeps its default: RangeRunsOverTheWeekEnd writes no on
// time and gets 00:00, StartTimeKeepsMonday writes no weekday and gets Monday. The range sat-mon
// sets bits 5, 6 and 0, mask 61. Both spellings in HexCorrection are 31, so the word is 32768 - 31
// = 32737, 7FE1; -99 gives 32867, 8063.
INSTANTIATE_TEST_SUITE_P(
    Settings, OptionsAndFile,
    ::testing::Values(
        TSameSettingsCase{"Workdays",
                          {"-i", "1=07:30-08:15@mon-fri"},
                          R"({"intervals": [{"on": "07:30", "off": "08:15",
                              "days": ["mon", "tue", "wed", "thu", "fri"]}]})"},
        TSameSettingsCase{"LastIntervalOvernight",
                          {"-i", "8=22:00-6:00@sat,sun"},
                          R"({"intervals": [{}, {}, {}, {}, {}, {}, {},
                              {"on": "22:00", "off": "06:00", "days": ["sat", "sun"]}]})"},
        TSameSettingsCase{"RangeRunsOverTheWeekEnd",
                          {"-i", "3=00:00-23:59@sat-mon"},
                          R"({"intervals": [{}, {}, {"off": "23:59", "days": ["sat-mon"]}]})"},
        TSameSettingsCase{"DayNamesInAnyCase",
                          {"-i", "2=12:00-13:00@MON,Wed"},
                          R"({"intervals": [{}, {"on": "12:00", "off": "13:00",
                              "days": ["mon", "wed"]}]})"},
        TSameSettingsCase{"StartAndTopCorrection",
                          {"-s", "23:59@sun", "-c", "999"},
                          R"({"start": {"time": "23:59", "weekday": "sun"}, "correction": 999})"},
        TSameSettingsCase{"HexCorrection", {"-c", "0x1f"}, R"({"correction": "$1F"})"},
        TSameSettingsCase{"LowestCorrection", {"-c", "-99"}, R"({"correction": -99})"},
        TSameSettingsCase{"CorrectionWithBlanksAround", {"-c", " 5 "}, R"({"correction": 5})"},
        TSameSettingsCase{
            "StartTimeKeepsMonday", {"-s", "6:05"}, R"({"start": {"time": "06:05"}})"}),
    testing::CaseName);

// Three layers meet here. Interval 1 comes from the file untouched, interval 2 is replaced as a
// whole so that nothing of 03:00-04:00 on Wednesday remains, and the correction goes from 5 in the
// file to 7 and then to 8.
TEST(EncodeCommand, OptionsWinOverTheFileAndLaterOptionsOverEarlierOnes) {
  TScratchFolder folder;
  WriteFileBytes(folder / "base.json",
                 R"({"intervals": [{"on": "01:00", "off": "02:00", "days": ["tue"]},
                                   {"on": "03:00", "off": "04:00", "days": ["wed"]}],
                     "correction": 5})");
  const auto layered = Weektimer(
      {"encode", (folder / "base.json").string(), "-c", "7", "-i", "2=05:00-06:00@thu", "-c", "8"});
  EXPECT_EQ(layered.ExitStatus, 0) << layered.Err;
  // The same end result spelled without a file and without repeats; interval 1 has to be given
  // here since no file supplies it.
  const auto direct =
      Weektimer({"encode", "-i", "1=01:00-02:00@tue", "-i", "2=05:00-06:00@thu", "-c", "8"});
  EXPECT_EQ(layered.Out, direct.Out);
}

// A settings file named after an option is the settings file, not one more
// value of that option.
struct TFileAfterOptionCase {
  std::string Name;
  std::vector<std::string> Options;
};
void PrintTo(const TFileAfterOptionCase& c, std::ostream* os) { *os << c.Name; }

class FileAfterAnOption : public ::testing::TestWithParam<TFileAfterOptionCase> {
 protected:
  TScratchFolder folder_;
};

// Runs the same words in two orders, and the outputs have to agree. With the file first, no option
// stands before it that could swallow it, so that run serves as the measure.
TEST_P(FileAfterAnOption, IsReadAsTheSettingsFile) {
  // Interval 2 comes from the file alone.
  WriteFileBytes(folder_ / "s.json",
                 R"({"intervals": [{}, {"on": "05:00", "off": "06:00", "days": ["thu"]}]})");
  const auto file = (folder_ / "s.json").string();
  auto fileFirst = std::vector<std::string>{"encode", file};
  fileFirst.insert(fileFirst.end(), GetParam().Options.begin(), GetParam().Options.end());
  const auto expected = Weektimer(fileFirst);
  ASSERT_EQ(expected.ExitStatus, 0) << expected.Err;

  // Only the place of the file changes: it now follows directly after an option's value, where a
  // parser that takes several values for an option would claim it.
  auto fileLast = std::vector<std::string>{"encode"};
  fileLast.insert(fileLast.end(), GetParam().Options.begin(), GetParam().Options.end());
  fileLast.push_back(file);
  const auto result = Weektimer(fileLast);
  EXPECT_EQ(result.ExitStatus, 0) << result.Err;
  EXPECT_EQ(result.Out, expected.Out);
}

// None of these options touches interval 2, the one the file sets, so a run that lost the file
// would print different bytes.
INSTANTIATE_TEST_SUITE_P(
    Options, FileAfterAnOption,
    ::testing::Values(TFileAfterOptionCase{"Interval", {"-i", "1=07:30-08:15"}},
                      TFileAfterOptionCase{"Start", {"-s", "06:00@sun"}},
                      TFileAfterOptionCase{"Correction", {"-c", "5"}},
                      TFileAfterOptionCase{"LongIntervalOption", {"--interval", "1=07:30-08:15"}}),
    testing::CaseName);

// `encode -f json` written and read back gives the same code.
struct TRoundTripCase {
  std::string Name;
  std::vector<std::string> Options;
};
void PrintTo(const TRoundTripCase& c, std::ostream* os) { *os << c.Name; }

class JsonRoundTrip : public ::testing::TestWithParam<TRoundTripCase> {};

// Takes the code from the options, writes the same settings as JSON, and feeds that JSON back on
// standard input, once for the code and once for JSON again.
TEST_P(JsonRoundTrip, EncodeJsonThenEncodeFromInputGivesTheSameCode) {
  auto args = std::vector<std::string>{"encode"};
  args.insert(args.end(), GetParam().Options.begin(), GetParam().Options.end());
  const auto code = Weektimer(args);
  // Added only after the first run, so both runs share the options and differ in the format alone.
  args.insert(args.end(), {"-f", "json"});
  const auto json = Weektimer(args);
  ASSERT_EQ(json.ExitStatus, 0) << json.Err;

  const auto again = Weektimer(TCommandRun{{"encode", "-"}, json.Out});
  EXPECT_EQ(again.ExitStatus, 0) << again.Err;
  EXPECT_EQ(again.Out, code.Out);
  // Goes further than the code comparison: the JSON text must come back byte for byte, so writing
  // it is stable as well.
  const auto jsonAgain = Weektimer(TCommandRun{{"encode", "-", "-f", "json"}, json.Out});
  EXPECT_EQ(jsonAgain.Out, json.Out);
}

// EveryFieldAtItsTop fills the fields to their upper limits: 23:59 is minute 1439, mon-sun is mask
// 7F and 999 is the highest correction. LowestCorrection also has an interval with times but no
// days, 00:01-00:00@none; its mask is 0, which marks it unused, and its times must survive the
// trip all the same.
INSTANTIATE_TEST_SUITE_P(
    Settings, JsonRoundTrip,
    ::testing::Values(
        TRoundTripCase{"Defaults", {}},
        TRoundTripCase{"OneInterval", {"-i", "1=07:30-08:15@mon,sun", "-s", "23:59@sun"}},
        TRoundTripCase{"EveryFieldAtItsTop", {"-i", "1=23:59-23:59@mon-sun",
                                              "-i", "2=23:59-23:59@mon-sun",
                                              "-i", "3=23:59-23:59@mon-sun",
                                              "-i", "4=23:59-23:59@mon-sun",
                                              "-i", "5=23:59-23:59@mon-sun",
                                              "-i", "6=23:59-23:59@mon-sun",
                                              "-i", "7=23:59-23:59@mon-sun",
                                              "-i", "8=23:59-23:59@mon-sun",
                                              "-s", "23:59@sun",
                                              "-c", "999"}},
        TRoundTripCase{"LowestCorrection", {"-c", "-99", "-i", "4=00:01-00:00@none"}}),
    testing::CaseName);

// The same property over many settings, in the process: the settings file
// the command writes reads back as the settings it came from.
TEST(SettingsFile, WrittenSettingsReadBackUnchanged) {
  testing::TRandomSettings random(7);
  for (int i = 0; i < 2000; ++i) {
    const auto settings = random.Next();
    // Starts from the defaults in each round; carried over, a value from the round before could
    // stand in for one the file failed to set.
    TTimerSettings read;
    // ASSERT ends the loop at the first bad settings instead of repeating the failure up to 2000
    // times, and the printed JSON is enough to reproduce them.
    ASSERT_NO_THROW(ApplySettingsJson(SettingsJson(settings), "case", read))
        << SettingsJson(settings);
    // The comparison is the defaulted operator== of TTimerSettings, so it takes in all eight
    // intervals, the start and the correction, with no list of fields to keep up to date here.
    ASSERT_EQ(read, settings) << SettingsJson(settings);
  }
}

// Bad input: its message, its exit status, and nothing written. A case with
// an ordinary output path runs twice, once with no output file yet and once
// over an existing one, which must keep its content.
struct TBadInputCase {
  // Many cases fill the members by position; those that need only a later one name it with a
  // designated initialiser. The order of the members is therefore part of the table, and a new one
  // belongs at the end with a default.
  std::string Name;
  std::vector<std::string> Args;  // after "encode"; "-o out.txt" is added
  // 2 for a mistake on the command line, 1 for trouble with a file, a stream or memory, as the
  // cases below have it.
  int ExitStatus;
  std::string Err;         // the start of standard error; a whole message of ours ends in "\n"
  std::string File = {};   // written to settings.json when not empty
  std::string Input = {};  // standard input
  // The default value is also a switch: the second pass, over an existing file, runs only while
  // Output is exactly this name.
  std::string Output = "out.txt";
  // In bytes. DiskFull sets 100, less than the 338 bytes of the default code, so the write cannot
  // complete.
  std::optional<unsigned long> FileSizeLimit = {};
  std::optional<unsigned long> MemoryLimit = {};
  std::optional<std::filesystem::path> InputFile = {};   // standard input from it
  bool NoInput = false;                                  // standard input closed
  std::optional<std::filesystem::path> OutputFile = {};  // standard output to it
};
void PrintTo(const TBadInputCase& c, std::ostream* os) { *os << c.Name; }

class BadInput : public ::testing::TestWithParam<TBadInputCase> {
 protected:
  void SetUp() override {
    // A regular file to put an output path below.
    WriteFileBytes(folder_ / "file.txt", "a file, not a folder\n");
    // An empty File means that no settings.json exists at all, not an empty one.
    if (!GetParam().File.empty()) WriteFileBytes(folder_ / "settings.json", GetParam().File);
  }

  // The command runs with the scratch folder as its working folder, so relative names such as
  // settings.json and out.txt resolve there and the messages repeat them as given; the expected
  // texts need no path that changes from run to run.
  TCommandResult Run() {
    auto args = std::vector<std::string>{"encode"};
    args.insert(args.end(), GetParam().Args.begin(), GetParam().Args.end());
    args.insert(args.end(), {"-o", GetParam().Output});
    // Passed by position, so these values must follow the member order of TCommandRun: arguments,
    // input, folder, size limit, memory limit, input file, closed input, output file.
    return Weektimer(TCommandRun{args, GetParam().Input, folder_.Path(), GetParam().FileSizeLimit,
                                 GetParam().MemoryLimit, GetParam().InputFile, GetParam().NoInput,
                                 GetParam().OutputFile});
  }

  // The checks that both passes share. Standard output must be empty, so no part of a code is
  // printed before the error shows. Comparing only the start of the message leaves room for the
  // usage hint that can follow it.
  void ExpectRefused(const TCommandResult& result) {
    EXPECT_EQ(result.ExitStatus, GetParam().ExitStatus) << result.Err;
    EXPECT_EQ(result.Out, "");
    EXPECT_TRUE(result.Err.starts_with(GetParam().Err)) << result.Err;
  }

  TScratchFolder folder_;
};

TEST_P(BadInput, GivesItsMessageAndStatusAndWritesNothing) {
  // AddressSanitizer reserves far more address space than such a limit allows, so these cases
  // cannot run under it.
  if (GetParam().MemoryLimit && testing::AddressSanitizerBuild)
    GTEST_SKIP() << testing::NoMemoryLimitUnderAddressSanitizer;
  {
    SCOPED_TRACE("no output file yet");
    // The whole folder is compared, not just out.txt, so a temporary file under some other name is
    // caught too.
    const auto before = folder_.Names();
    ExpectRefused(Run());
    EXPECT_EQ(folder_.Names(), before) << "a file was left behind";
  }
  // The other outputs name no file whose content could be kept: a folder, a path below a regular
  // file, an empty name or standard output.
  if (GetParam().Output == "out.txt") {
    SCOPED_TRACE("over an existing output file");
    const std::string old = "the code saved last week\r\n";
    WriteFileBytes(folder_ / "out.txt", old);
    // Listed after out.txt is written, since that file now belongs to the expected names.
    const auto before = folder_.Names();
    ExpectRefused(Run());
    EXPECT_EQ(ReadFileBytes(folder_ / "out.txt"), old);
    EXPECT_EQ(folder_.Names(), before) << "a temporary file was left behind";
  }
}

// Its newline makes the expected start of the message run to the end of the line, so nothing can
// follow the range on it.
const std::string RangeOfTimes = " is out of range 00:00..23:59\n";
// 40 characters is the length at which a quoted value is cut. The parentheses matter: with braces
// the 40 would be taken as a character and the string would hold two characters.
const std::string Forty9s(40, '9');
std::string Repeated(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}
// More than a settings file may hold: a valid one padded with blanks.
const std::string Over1MiB = R"({"correction": 5})" + std::string(MaxSettingsFileSize, ' ');

// A cut value keeps 40 characters and gains an ellipsis, and what stands in front counts: a quote
// with 39 letters, or -- with 38. The unclosed text fails at column 117 because 16 characters open
// it, 100 letters follow and the end comes next. DuplicateKey puts 2000 first, which is out of
// range as well, yet the duplicate is what gets reported. OutOfMemoryIsAMessage fills the file to
// exactly MaxSettingsFileSize, so the size rule lets it through and the nested brackets use up the
// memory.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInput,
    ::testing::Values(
        // Usage errors: the options.
        TBadInputCase{"OnHour24",
                      {"-i", "3=24:00-01:00@mon"},
                      2,
                      "weektimer: interval 3: on time 24:00" + RangeOfTimes},
        TBadInputCase{"OffMinute60",
                      {"-i", "1=07:30-08:60"},
                      2,
                      "weektimer: interval 1: off time 08:60" + RangeOfTimes},
        TBadInputCase{
            "StartHour24", {"-s", "24:00@mon"}, 2, "weektimer: start time 24:00" + RangeOfTimes},
        TBadInputCase{
            "NotATime",
            {"-i", "1=7.30-08:15"},
            2,
            "weektimer: interval 1: on time '7.30' is not a time (write H:MM or HH:MM)\n"},
        TBadInputCase{"IntervalWithoutItsNumber",
                      {"-i", "07:30-08:15"},
                      2,
                      "weektimer: interval '07:30-08:15' is not of the form N=ON-OFF[@DAYS]\n"},
        TBadInputCase{"IntervalNumberNotDigits",
                      {"-i", "a=07:30-08:15"},
                      2,
                      "weektimer: interval 'a=07:30-08:15' is not of the form N=ON-OFF[@DAYS]\n"},
        TBadInputCase{"Interval9",
                      {"-i", "9=07:30-08:15"},
                      2,
                      "weektimer: interval 9 is out of range 1..8\n"},
        TBadInputCase{"Interval0",
                      {"-i", "0=07:30-08:15"},
                      2,
                      "weektimer: interval 0 is out of range 1..8\n"},
        TBadInputCase{"DayXyz",
                      {"-i", "1=07:30-08:15@mon,xyz"},
                      2,
                      "weektimer: interval 1: unknown day 'xyz' (write mon tue wed thu fri sat "
                      "sun)\n"},
        TBadInputCase{
            "StartDayXyz", {"-s", "06:00@xyz"}, 2, "weektimer: start weekday: unknown day 'xyz'"},
        TBadInputCase{"Correction1000",
                      {"-c", "1000"},
                      2,
                      "weektimer: correction 1000 is out of range -99..999\n"},
        TBadInputCase{"CorrectionHexFff",
                      {"-c", "0xfff"},
                      2,
                      "weektimer: correction 4095 is out of range -99..999\n"},
        TBadInputCase{"CorrectionMinus100",
                      {"-c", "-100"},
                      2,
                      "weektimer: correction -100 is out of range -99..999\n"},
        TBadInputCase{"CorrectionTooLongForAnyNumber",
                      {"-c", "99999999999999999999"},
                      2,
                      "weektimer: correction 99999999999999999999 is out of range -99..999\n"},
        TBadInputCase{"CorrectionAllOnesOf64Bits",
                      {"-c", "0xffffffffffffffff"},
                      2,
                      "weektimer: correction 0xffffffffffffffff is out of range -99..999\n"},
        TBadInputCase{"CorrectionDollarHexTooLongForAnyNumber",
                      {"-c", "$123456789abcdef01"},
                      2,
                      "weektimer: correction $123456789abcdef01 is out of range -99..999\n"},
        TBadInputCase{"NegativeCorrectionTooLongForAnyNumber",
                      {"--correction=-99999999999999999999"},
                      2,
                      "weektimer: correction -99999999999999999999 is out of range -99..999\n"},
        // Hex digits take "$" or "0x", never a sign.
        TBadInputCase{
            "SignedHexCorrection", {"-c", "-1f"}, 2, "weektimer: correction '-1f' is not a number"},
        TBadInputCase{"CorrectionNotANumber",
                      {"-c", "12a"},
                      2,
                      "weektimer: correction '12a' is not a number"},
        // Blanks around a value are left out, at either end.
        TBadInputCase{"CorrectionNotANumberBeforeABlank",
                      {"-c", "12a "},
                      2,
                      "weektimer: correction '12a ' is not a number"},
        TBadInputCase{"UnknownFormat", {"-f", "hex"}, 2, "weektimer: --format: hex not in"},
        // File errors: the settings file.
        TBadInputCase{"MalformedJson",
                      {"settings.json"},
                      1,
                      "weektimer: settings.json: not valid JSON: parse error at line 1",
                      R"({"correction": })"},
        TBadInputCase{"MalformedJsonOnInput",
                      {"-"},
                      1,
                      "weektimer: standard input: not valid JSON: ",
                      "",
                      R"({"intervals": [)"},
        TBadInputCase{"UnknownKey",
                      {"settings.json"},
                      1,
                      "weektimer: settings.json: unknown key 'corection' in the settings\n",
                      R"({"corection": 5})"},
        TBadInputCase{"UnknownIntervalKey",
                      {"settings.json"},
                      1,
                      "weektimer: settings.json: unknown key 'of' in interval 2\n",
                      R"({"intervals": [{}, {"on": "07:30", "of": "08:15"}]})"},
        TBadInputCase{"OnHour24InFile",
                      {"settings.json"},
                      1,
                      "weektimer: settings.json: interval 1: on time 24:00" + RangeOfTimes,
                      R"({"intervals": [{"on": "24:00"}]})"},
        TBadInputCase{"NineIntervalsInFile",
                      {"settings.json"},
                      1,
                      "weektimer: settings.json: intervals holds 9 entries, at most 8 are "
                      "allowed\n",
                      R"({"intervals": [{}, {}, {}, {}, {}, {}, {}, {}, {}]})"},
        TBadInputCase{"CorrectionAbove2To63InFile",
                      {"settings.json"},
                      1,
                      "weektimer: settings.json: correction 18446744073709551615 is out of range "
                      "-99..999\n",
                      R"({"correction": 18446744073709551615})"},
        TBadInputCase{"SettingsFileIsAFolder", {"."}, 1, "weektimer: .: is a folder\n"},
        // Hostile settings files: each an error of its own, never a crash.
        TBadInputCase{"NumberBeyondADouble",
                      {"settings.json"},
                      1,
                      "weektimer: settings.json: \"correction\": 1e400 is out of range\n",
                      R"({"correction": 1e400})"},
        TBadInputCase{"NumberOf400DigitsUnderAnUnknownKey",
                      {"settings.json"},
                      1,
                      "weektimer: settings.json: \"note\": " + Forty9s + "\u2026 is out of range\n",
                      R"({"note": )" + std::string(400, '9') + "}"},
        TBadInputCase{
            "WholeNumberBeyond64BitsInAnInterval",
            {"settings.json"},
            1,
            "weektimer: settings.json: \"intervals\"[1][\"on\"]: 123456789012345678901 is "
            "out of range\n",
            R"({"intervals": [{}, {"on": 123456789012345678901}]})"},
        TBadInputCase{"DuplicateKey",
                      {"settings.json"},
                      1,
                      "weektimer: settings.json: duplicate key \"correction\"\n",
                      R"({"correction": 2000, "correction": 2})"},
        TBadInputCase{"DuplicateKeyIsWrittenAsInTheFile",
                      {"settings.json"},
                      1,
                      "weektimer: settings.json: duplicate key \"\u044F\"\n",
                      "{\"\u044F\": 1, \"\u044F\": 2}"},
        TBadInputCase{"DuplicateKeyInAnInterval",
                      {"settings.json"},
                      1,
                      "weektimer: settings.json: duplicate key \"intervals\"[0][\"on\"]\n",
                      R"({"intervals": [{"on": "07:00", "off": "08:00", "on": "09:00"}]})"},
        TBadInputCase{
            "SettingsFileOver1MiB",
            {"settings.json"},
            1,
            "weektimer: settings.json: larger than 1 MiB, too large for a settings file\n",
            Over1MiB},
        TBadInputCase{.Name = "SettingsOver1MiBOnInput",
                      .Args = {"-"},
                      .ExitStatus = 1,
                      .Err = "weektimer: standard input: larger than 1 MiB, too large for a "
                             "settings file\n",
                      .Input = Over1MiB},
        TBadInputCase{.Name = "OutOfMemoryIsAMessage",
                      .Args = {"settings.json"},
                      .ExitStatus = 1,
                      .Err = "weektimer: out of memory\n",
                      .File = std::string(MaxSettingsFileSize, '['),
                      .MemoryLimit = 48ul << 20},
        TBadInputCase{.Name = "SettingsInputIsAFolder",
                      .Args = {"-"},
                      .ExitStatus = 1,
                      .Err = "weektimer: standard input: could not be read: Is a directory\n",
                      .InputFile = "."},
        TBadInputCase{.Name = "SettingsInputClosed",
                      .Args = {"-"},
                      .ExitStatus = 1,
                      .Err = "weektimer: standard input: could not be read: Bad file descriptor\n",
                      .NoInput = true},
        // A full disk behind standard output is an error, not a success.
        TBadInputCase{.Name = "StandardOutputFull",
                      .Args = {"settings.json"},
                      .ExitStatus = 1,
                      .Err = "weektimer: standard output: could not be written: No space left on "
                             "device\n",
                      .File = R"({"correction": 5})",
                      .Output = "-",
                      .OutputFile = "/dev/full"},
        TBadInputCase{
            "EmptySettingsFileName", {""}, 2, "weektimer: settings: the file name is empty\n"},
        // A long bad value comes back cut.
        TBadInputCase{"LongBadValueIsCut",
                      {"settings.json"},
                      1,
                      "weektimer: settings.json: correction '" + std::string(40, 'x') +
                          "\u2026' is not a number (write decimal with an optional sign, $hex or "
                          "0xhex)\n",
                      R"({"correction": ")" + std::string(100, 'x') + R"("})"},
        TBadInputCase{
            "LongUnclosedTextIsCut",
            {"settings.json"},
            1,
            "weektimer: settings.json: not valid JSON: parse error at line 1, column 117: "
            "syntax error while parsing value - invalid string: missing closing quote; "
            "last read: '\"" +
                std::string(39, 'y') + "\u2026'\n",
            R"({"correction": ")" + std::string(100, 'y')},
        TBadInputCase{"LongUnknownKeyIsCut",
                      {"settings.json"},
                      1,
                      "weektimer: settings.json: unknown key '" + std::string(40, 'k') +
                          "\u2026' in the settings\n",
                      "{\"" + std::string(100, 'k') + "\": 1}"},
        TBadInputCase{"LongCorrectionOptionIsCut",
                      {"-c", std::string(100, '9')},
                      2,
                      "weektimer: correction " + Forty9s + "\u2026 is out of range -99..999\n"},
        // A character of two, three or four bytes is quoted whole.
        TBadInputCase{"ThreeByteCharacterIsQuotedWhole",
                      {"-s", "06:00@\u20AC"},
                      2,
                      "weektimer: start weekday: unknown day '\u20AC' (write mon tue wed thu fri "
                      "sat sun)\n"},
        TBadInputCase{"FourByteCharacterIsQuotedWhole",
                      {"-s", "06:00@\U0001F600"},
                      2,
                      "weektimer: start weekday: unknown day '\U0001F600' (write mon tue wed thu "
                      "fri sat sun)\n"},
        TBadInputCase{"LastCharacterOfUnicodeIsQuotedWhole",
                      {"-s", "06:00@\U0010FFFF"},
                      2,
                      "weektimer: start weekday: unknown day '\U0010FFFF' (write mon tue wed thu "
                      "fri sat sun)\n"},
        TBadInputCase{"LastCharacterBeforeTheSurrogatesIsQuotedWhole",
                      {"-s", "06:00@\uD7FB"},
                      2,
                      "weektimer: start weekday: unknown day '\uD7FB' (write mon tue wed thu fri "
                      "sat sun)\n"},
        TBadInputCase{"LongValueIsCutBetweenCharacters",
                      {"-s", "06:00@" + Repeated("\u0434", 50)},
                      2,
                      "weektimer: start weekday: unknown day '" + Repeated("\u0434", 40) +
                          "\u2026' (write mon tue wed thu fri sat sun)\n"},
        // A byte that starts no UTF-8 character comes back as U+FFFD, so that
        // the message is UTF-8 whole (a Windows console would take the whole
        // line for another code page).
        TBadInputCase{"BadUtf8InAValueIsReplaced",
                      {"-s", "06:00@\xFF\xD0"},
                      2,
                      "weektimer: start weekday: unknown day '\uFFFD\uFFFD' (write mon tue wed "
                      "thu fri sat sun)\n"},
        TBadInputCase{"EncodedSurrogateIsReplaced",
                      {"-s", "06:00@\xED\xA0\x80"},
                      2,
                      "weektimer: start weekday: unknown day '\uFFFD\uFFFD\uFFFD' (write mon tue "
                      "wed thu fri sat sun)\n"},
        TBadInputCase{"CharacterBeyondUnicodeIsReplaced",
                      {"-s", "06:00@\xF4\x90\x80\x80"},
                      2,
                      "weektimer: start weekday: unknown day '\uFFFD\uFFFD\uFFFD\uFFFD' (write "
                      "mon tue wed thu fri sat sun)\n"},
        TBadInputCase{"LeadByteBeyondUnicodeIsReplaced",
                      {"-s", "06:00@\xF5\x80\x80\x80"},
                      2,
                      "weektimer: start weekday: unknown day '\uFFFD\uFFFD\uFFFD\uFFFD' (write "
                      "mon tue wed thu fri sat sun)\n"},
        TBadInputCase{"BadUtf8LastReadIsReplaced",
                      {"settings.json"},
                      1,
                      "weektimer: settings.json: not valid JSON: parse error at line 1, column 1: "
                      "syntax error while parsing value - invalid literal; last read: "
                      "'\uFFFD'\n",
                      "\xFF{}"},
        TBadInputCase{"LongIntervalOptionIsCut",
                      {"-i", "1=" + std::string(100, '7')},
                      2,
                      "weektimer: interval 1: '" + std::string(40, '7') +
                          "\u2026' is not of the form ON-OFF[@DAYS]\n"},
        // The parser's own messages repeat a bad argument: cut too.
        TBadInputCase{"LongUnknownOptionIsCut",
                      {"--" + std::string(100, 'z')},
                      2,
                      "weektimer: The following argument was not expected: --" +
                          std::string(38, 'z') + "\u2026\n"},
        TBadInputCase{"LongFormatValueIsCut",
                      {"-f", std::string(100, 'a')},
                      2,
                      "weektimer: --format: " + std::string(40, 'a') + "\u2026 not in"},
        TBadInputCase{"LongValueAfterAnEqualsSignIsCut",
                      {"--format=" + std::string(100, 'a')},
                      2,
                      "weektimer: --format: " + std::string(40, 'a') + "\u2026 not in"},
        TBadInputCase{"MissingSettingsFile",
                      {"nosuch.json"},
                      1,
                      "weektimer: nosuch.json: No such file or directory\n"},
        // File errors: the output.
        TBadInputCase{"OutputBelowARegularFile",
                      {},
                      1,
                      "weektimer: file.txt/x: Not a directory\n",
                      "",
                      "",
                      "file.txt/x"},
        TBadInputCase{"OutputIsAFolder", {}, 1, "weektimer: .: is a folder\n", "", "", "."},
        TBadInputCase{
            "EmptyOutputName", {}, 2, "weektimer: --output: the file name is empty\n", "", "", ""},
        TBadInputCase{
            "DiskFull", {}, 1, "weektimer: out.txt: File too large\n", "", "", "out.txt", 100}),
    testing::CaseName);

TEST(EncodeCommand, OutputFileGetsExactlyTheBytesOfStandardOutput) {
  TScratchFolder folder;
  const auto result =
      Weektimer(TCommandRun{{"encode", "-c", "12", "-o", "code.txt"}, "", folder.Path()});
  EXPECT_EQ(result.ExitStatus, 0) << result.Err;
  EXPECT_EQ(result.Out, "");
  // The exact list of names also shows that no temporary file stays behind after success.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"code.txt"});
  EXPECT_EQ(ReadFileBytes(folder / "code.txt"), Weektimer({"encode", "-c", "12"}).Out);
  // A single - as the output name means standard output, so this run prints the code just as a run
  // without -o does.
  EXPECT_EQ(Weektimer({"encode", "-c", "12", "-o", "-"}).Out, ReadFileBytes(folder / "code.txt"));
}

// Help and version end with status 0 and print to standard output, while a call without a
// subcommand is a usage error with status 2 and its text on standard error.
TEST(EncodeCommand, HelpVersionAndMissingSubcommand) {
  const auto help = Weektimer({"--help"});
  EXPECT_EQ(help.ExitStatus, 0);
  EXPECT_NE(help.Out.find("encode"), std::string::npos) << help.Out;

  const auto encodeHelp = Weektimer({"encode", "--help"});
  EXPECT_EQ(encodeHelp.ExitStatus, 0);
  EXPECT_NE(encodeHelp.Out.find("--interval"), std::string::npos) << encodeHelp.Out;

  const auto version = Weektimer({"--version"});
  EXPECT_EQ(version.ExitStatus, 0);
  EXPECT_TRUE(version.Out.starts_with("weektimer ")) << version.Out;

  // The vector is spelled out because a bare {} could also initialise a TCommandRun, and the call
  // would be ambiguous.
  const auto none = Weektimer(std::vector<std::string>{});
  EXPECT_EQ(none.ExitStatus, 2);
  EXPECT_EQ(none.Out, "");
  EXPECT_TRUE(none.Err.starts_with("weektimer: ")) << none.Err;
}

// A subcommand without the file it needs is told so, not taken for an
// unknown one.
struct TMissingFileCase {
  std::string Name;
  std::string Subcommand;
  // The message without the usage hint, which the test appends.
  std::string Err;
};
void PrintTo(const TMissingFileCase& c, std::ostream* os) { *os << c.Name; }

class MissingFile : public ::testing::TestWithParam<TMissingFileCase> {};

// Compares the whole of standard error, hint included, where BadInput looks at the start alone.
TEST_P(MissingFile, IsAUsageErrorThatNamesIt) {
  const auto result = Weektimer({GetParam().Subcommand});
  EXPECT_EQ(result.ExitStatus, 2);
  EXPECT_EQ(result.Out, "");
  EXPECT_EQ(result.Err, GetParam().Err + "\nRun 'weektimer --help' for the usage.\n");
}

// The messages call the missing argument file for decode and firmware for patch, so the two cases
// cannot share one text.
INSTANTIATE_TEST_SUITE_P(
    Subcommands, MissingFile,
    ::testing::Values(TMissingFileCase{"Decode", "decode", "weektimer: file is required"},
                      TMissingFileCase{"Patch", "patch", "weektimer: firmware is required"}),
    testing::CaseName);

// The option behind the bad name must not draw the error to itself: the message has to speak of
// the subcommand.
TEST(EncodeCommand, UnknownSubcommandIsNamed) {
  const auto bogus = Weektimer({"bogus", "-c", "5"});
  EXPECT_EQ(bogus.ExitStatus, 2);
  EXPECT_EQ(bogus.Out, "");
  EXPECT_EQ(bogus.Err,
            "weektimer: unknown subcommand 'bogus' (the subcommands are encode, decode and "
            "patch)\nRun 'weektimer --help' for the usage.\n");
  // A name repeated in a message is cut, as any value is.
  const auto longName = Weektimer({std::string(100, 'x')});
  // 100 characters shrink to 40 and the ellipsis; the rest of the message is left out of this
  // check, since the list of subcommands is compared in full above.
  EXPECT_TRUE(longName.Err.starts_with("weektimer: unknown subcommand '" + std::string(40, 'x') +
                                       "\u2026'"))
      << longName.Err;
}

}  // namespace
}  // namespace weektimer
