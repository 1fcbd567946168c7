// weektimer decode and weektimer patch as a user runs them.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "cli/decode.h"
#include "cli/settings_json.h"
#include "code_output/code_text.h"
#include "firmware/hex_record.h"
#include "tests/firmware/bad_hex_files.h"
#include "tests/firmware/firmware_variants.h"
#include "tests/firmware/test_support.h"
#include "tests/support/case_name.h"
#include "tests/support/run_command.h"

namespace weektimer {
namespace {

using testing::TCommandResult;

// weektimer with these arguments and standard input, as a user runs it.
TCommandResult Weektimer(const std::vector<std::string>& arguments, const std::string& input = {}) {
  // The two values fill the first members of a TCommandRun, arguments and input text. Tests that
  // need a memory limit, another input or a working folder fill that struct themselves.
  return testing::RunCommand(WEEKTIMER_COMMAND, {arguments, input});
}

// Writes one row's text to a scratch file before each test, so decode and patch are held to the
// same refusals. Both must exit with 1 and put the file and line in front of the reason.
class BadFile : public ::testing::TestWithParam<test::TBadHexFile> {
 protected:
  void SetUp() override { testing::WriteFileBytes(input_, GetParam().Text); }
  std::string Location() const {
    return input_.string() + ":" + std::to_string(GetParam().Line) + ": ";
  }
  // Must stay above input_, whose initializer uses it: members are initialized in the order they
  // are declared.
  testing::TScratchFolder folder_;
  std::filesystem::path input_ = folder_ / "bad.hex";
};

TEST_P(BadFile, DecodeNamesFileLineAndReason) {
  const auto result = Weektimer({"decode", input_.string()});
  EXPECT_EQ(result.ExitStatus, 1);
  EXPECT_EQ(result.Out, "");
  // Checks the start of the message only, as the tail is taken from Err itself. "weektimer: " is
  // 11 characters long, so the tail begins right after the location. With EXPECT_EQ a failure
  // prints the whole message.
  EXPECT_EQ(result.Err, "weektimer: " + Location() + result.Err.substr(11 + Location().size()));
  // Reason is a part of the message, so it is searched for, not compared.
  EXPECT_NE(result.Err.find(GetParam().Reason), std::string::npos) << result.Err;
}

TEST_P(BadFile, PatchWritesNothing) {
  const auto output = folder_ / "out.hex";
  // The settings are valid, so the refusal can come only from the firmware file.
  const auto result =
      Weektimer({"patch", input_.string(), "-i", "1=07:00-08:00@mon", "-o", output.string()});
  EXPECT_EQ(result.ExitStatus, 1);
  EXPECT_TRUE(result.Err.starts_with("weektimer: " + Location())) << result.Err;
  // The output did not exist before the run, so a file created and left empty would fail here too.
  EXPECT_FALSE(std::filesystem::exists(output));
  EXPECT_EQ(testing::ReadFileBytes(input_), GetParam().Text);
}

// Both tests above run for each row, so a new row in BadHexFiles() covers decode and patch at
// once.
INSTANTIATE_TEST_SUITE_P(Reader, BadFile, ::testing::ValuesIn(test::BadHexFiles()),
                         testing::CaseName);

// A firmware file of about `size` bytes: the typical program and EEPROM
// region of the fixtures, then 16-byte records over 0x8000..0xFFFF again
// and again. No classic PIC16 file holds data from 0x10000 on, and the same
// bytes given twice are no conflict.
std::string LargeFirmware(std::size_t size) {
  std::string text = test::FixtureBytes("crlf_16.hex");
  // Cuts off the end record, since data after it would be refused; a new one is added at the end.
  text.resize(text.rfind(":00000001FF"));
  // The loop can pass size by 44 bytes, one less than a 45-byte record line, and the end record
  // takes 13: 57 bytes in all, which 64 covers.
  text.reserve(size + 64);
  // Every record holds the same 16 bytes; only its offset and checksum differ.
  const std::uint8_t data[16] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
  // The template line is patched in place for each turn. Its columns are ':' at 0, the count at 1,
  // the offset at 3..6, the type at 7, 32 data digits at 9..40 and the checksum at 41..42.
  std::string record = RecordLine(rtData, 0, data, lcUpper) + "\r\n";
  // Constant for all records: 16 for the count and 2040 for the data make 2056. The data type is 0
  // and adds nothing.
  unsigned dataSum = sizeof data;  // the count, then the data
  for (const auto byte : data) dataSum += byte;
  for (std::uint32_t address = 0; text.size() < size; address += 16) {
    // Offsets run from 0x8000 to 0xFFF0 and start again after 2048 records: address 0x8000 masks
    // to 0 and gives 0x8000 once more. Setting the top bit keeps them clear of the EEPROM region
    // at 0x4200.
    const unsigned offset = 0x8000 | (address & 0x7FFF);
    WriteHexDigits(offset, std::span(record).subspan(3, 4));
    // The checksum brings the sum of all record bytes to 0 modulo 256. For offset 0x8000 the sum
    // is 2056 + 0x80 = 2184, which leaves 136, so the checksum is 120 or 0x78. The outer remainder
    // turns 256 into 0 when the sum is already a multiple of 256.
    WriteHexDigits((256 - (dataSum + (offset >> 8) + (offset & 0xFF)) % 256) % 256,
                   std::span(record).subspan(41, 2));
    text += record;
  }
  return text + ":00000001FF\r\n";
}

TEST(PatchFromAPipe, IsReadWholeSinceItCannotBeReadTwice) {
  testing::TScratchFolder folder;
  const auto output = folder / "patched.hex";
  const auto result = testing::RunCommand(
      WEEKTIMER_COMMAND,
      {.Args = {"patch", "/dev/stdin", "-i", "1=07:30-08:15@mon-fri", "-i", "2=22:00-06:00@sat,sun",
                "-s", "06:00@sun", "-c", "-12", "-o", output.string()},
       .Input = test::FixtureBytes("records_32.hex")});
  ASSERT_EQ(result.ExitStatus, 0) << result.Err;
  EXPECT_EQ(testing::ReadFileBytes(output),
            test::PatchedWithExampleSettings("firmware-records_32.hex"));
}

TEST(PatchLargeFile, TakesAtMostFourTimesItsSizeAndEightMebibytes) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer maps far more than any ceiling";
#endif
  // Just under the largest file taken: the text, its line table and the new
  // file, held at once.
  testing::TScratchFolder folder;
  const auto input = folder / "large.hex";
  const auto output = folder / "patched.hex";
  // 16,000,000 bytes plus at most 57 stay below the limit of 16 MiB, which is 16,777,216 bytes. A
  // larger size here would test the refusal instead.
  const auto text = LargeFirmware(16'000'000);
  testing::WriteFileBytes(input, text);
  // The ceiling comes to about 72.4 million bytes: four times 16 million for the text and 8 MiB
  // for the program itself.
  const auto result = testing::RunCommand(
      WEEKTIMER_COMMAND, {.Args = {"patch", input.string(), "-c", "5", "-o", output.string()},
                          .MemoryLimit = 4 * text.size() + (8ul << 20)});
  ASSERT_EQ(result.ExitStatus, 0) << result.Err;
  // Equal sizes are what allow the offsets found in the old text to be used in the new one below.
  // They hold because the fixture has the whole region, so no record is added.
  const auto patched = testing::ReadFileBytes(output);
  // The region's lines rewritten in place, every other byte as it was.
  ASSERT_EQ(patched.size(), text.size());
  // The region fills six 16-byte records, 0x4200 to 0x4250. The first is found by its count and
  // offset; the end is the position just after the line break of the last.
  const auto region = text.find(":10420000");
  EXPECT_EQ(patched.substr(0, region), text.substr(0, region));
  const auto after = text.find("\r\n", text.find(":10425000")) + 2;
  EXPECT_EQ(patched.substr(after), text.substr(after));
  // Without this check a run that copied the file unchanged would pass.
  EXPECT_NE(patched.substr(region, after - region), text.substr(region, after - region));
}

// Gives each test its own copy of a firmware with 32-byte records, and keeps the original bytes to
// tell whether a run touched the file. It also serves tests that write elsewhere or must not write
// at all.
class PatchInPlace : public ::testing::Test {
 protected:
  void SetUp() override {
    original_ = test::FixtureBytes("records_32.hex");
    testing::WriteFileBytes(firmware_, original_);
  }
  testing::TScratchFolder folder_;
  std::filesystem::path firmware_ = folder_ / "firmware.hex";
  std::string original_;
};

TEST_F(PatchInPlace, OutputMayBeTheInputItself) {
  const auto result = Weektimer({"patch", firmware_.string(), "-i", "2=07:00-08:00@mon-fri", "-c",
                                 "5", "-o", firmware_.string()});
  ASSERT_EQ(result.ExitStatus, 0) << result.Err;
  // One summary line on standard error, nothing on standard output.
  EXPECT_EQ(result.Out, "");
  // Settings not named on the command line do not keep the firmware's values. "-c 5" alone makes 9
  // changes: three each for intervals 1 and 3, two for the start and one for the correction.
  // Interval 2 adds its on time, off time and days, hence 12. The times of intervals 1 to 3 lie in
  // the record at 0x4200, days, start and correction in the one at 0x4240, hence 2 lines.
  EXPECT_EQ(result.Err,
            "weektimer: " + firmware_.string() +
                ": 12 changes to the EEPROM region; 2 lines rewritten, 0 records added\n");
  // Reads the result back with decode, so the patched file must also be a sound firmware file.
  const auto decoded = Weektimer({"decode", "-f", "json", firmware_.string()});
  ASSERT_EQ(decoded.ExitStatus, 0) << decoded.Err;
  EXPECT_NE(decoded.Out.find(
                R"({ "on": "07:00", "off": "08:00", "days": ["mon","tue","wed","thu","fri"] })"),
            std::string::npos)
      << decoded.Out;
  EXPECT_NE(decoded.Out.find(R"("correction": 5)"), std::string::npos);
}

TEST_F(PatchInPlace, AFileWithAnotherLinkIsWrittenThroughBoth) {
  // New records make the file longer: written in place, the new bytes run
  // ahead of the old ones still to be copied.
  const auto text = test::FixtureBytes("wholly_missing.hex");
  testing::WriteFileBytes(firmware_, text);
  const auto other = folder_ / "other-name.hex";
  // Two names for one file. Replacing firmware.hex by renaming a new file over it would leave the
  // old content under the other name, so the output has to go into the existing file.
  std::filesystem::create_hard_link(firmware_, other);
  const auto expected = test::PatchedWithExampleSettings("firmware-wholly_missing.hex");
  const auto result = Weektimer({"patch", firmware_.string(), "-i", "1=07:30-08:15@mon-fri", "-i",
                                 "2=22:00-06:00@sat,sun", "-s", "06:00@sun", "-c", "-12", "-o",
                                 firmware_.string()});
  ASSERT_EQ(result.ExitStatus, 0) << result.Err;
  EXPECT_EQ(testing::ReadFileBytes(firmware_), expected);
  // Fails if the link was broken, even when the file named on the command line is right.
  EXPECT_EQ(testing::ReadFileBytes(other), expected);
}

TEST_F(PatchInPlace, AFailedRunLeavesBothFilesAsTheyWere) {
  const auto output = folder_ / "out.hex";
  // An existing output with known content: a run that emptied it before failing would show.
  testing::WriteFileBytes(output, "kept\n");
  struct TRun {
    std::vector<std::string> Arguments;
    int Status;
  };
  const auto firmware = firmware_.string();
  // Bad arguments give status 2, trouble with files status 1. In order: an hour of 24, a
  // correction one above 999, a settings file that does not exist, an output folder that does not
  // exist, and a run with no -o at all. Two of them name the firmware itself as output.
  for (const auto& run : {TRun{{"-i", "3=24:00-08:00", "-o", output.string()}, 2},
                          TRun{{"-c", "1000", "-o", firmware}, 2},
                          TRun{{(folder_ / "missing.json").string(), "-o", firmware}, 1},
                          TRun{{"-o", (folder_ / "no-such-folder" / "out.hex").string()}, 1},
                          TRun{{"-i", "1=07:00-08:00"}, 2}}) {
    std::vector<std::string> arguments{"patch", firmware};
    arguments.insert(arguments.end(), run.Arguments.begin(), run.Arguments.end());
    const auto result = Weektimer(arguments);
    const auto said = ::testing::PrintToString(run.Arguments);
    EXPECT_EQ(result.ExitStatus, run.Status) << said << "\n" << result.Err;
    EXPECT_TRUE(result.Err.starts_with("weektimer: ")) << result.Err;
    // Both files are checked after every run, whichever of them the run named, so damage is
    // reported with the arguments that caused it.
    EXPECT_EQ(testing::ReadFileBytes(firmware_), original_) << said;
    EXPECT_EQ(testing::ReadFileBytes(output), "kept\n") << said;
  }
  // The two entries are firmware.hex and out.hex. The empty braces make the end iterator of the
  // directory.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 2)
      << "no temporary file left behind";
}

TEST_F(PatchInPlace, DryRunTellsEachChangeAndWritesNothing) {
  const auto output = folder_ / "out.hex";
  // Repeats the firmware's own settings except for two: interval 1 ends at 07:30 instead of 07:00,
  // and the start is on Sunday instead of Wednesday. Leaving out one of the equal settings would
  // add changes, as it would not keep its old value.
  const auto result = Weektimer({"patch", firmware_.string(), "-i", "1=06:00-07:30@mon-fri", "-i",
                                 "3=21:30-05:45@sat,sun", "-s", "12:00@sun", "-c", "-7",
                                 "--dry-run", "-o", output.string()});
  ASSERT_EQ(result.ExitStatus, 0) << result.Err;
  // The report goes to standard output here, unlike the summary of a real run. The off time lies
  // in the record at 0x4200 and the weekday in the one at 0x4240, hence 2 lines.
  EXPECT_EQ(result.Out,
            "interval 1 off time: 07:00 -> 07:30\n"
            "start weekday: Wed -> Sun\n"
            "2 changes; 2 lines to rewrite, 0 records to add\n");
  // The dry run wins over -o, which is given on purpose.
  EXPECT_FALSE(std::filesystem::exists(output));
  EXPECT_EQ(testing::ReadFileBytes(firmware_), original_);
}

// The whole saved code file pasted over the region, heading included: PIC
// tools refuse the heading line, so patch does too.
class PastedHeading : public PatchInPlace {
 protected:
  void SetUp() override {
    // Has to come first: it loads original_, which is used below. The firmware file it writes is
    // then overwritten with the pasted text.
    PatchInPlace::SetUp();
    auto code = test::FixtureBytes("code_file.txt");
    // The code file's end record has to go, or the firmware's records after it would be refused
    // for that reason instead.
    code = code.substr(0, code.find(":00000001FF"));
    const auto region = original_.find(":20420000");
    pasted_ = original_.substr(0, region) + code + "  " + original_.substr(region);
    testing::WriteFileBytes(firmware_, pasted_);
  }
  std::string pasted_;
};

TEST_F(PastedHeading, PatchRefusesItNamingTheLine) {
  // A dry run must refuse the file as well, or it would promise a patch that then fails.
  for (const bool dryRun : {false, true}) {
    std::vector<std::string> arguments{"patch", firmware_.string(), "-c", "5",
                                       "-o",    firmware_.string()};
    if (dryRun) arguments.emplace_back("--dry-run");
    const auto result = Weektimer(arguments);
    EXPECT_EQ(result.ExitStatus, 1);
    EXPECT_EQ(result.Err, "weektimer: " + firmware_.string() +
                              ":5: not an Intel HEX record (a pasted heading?)\n");
    EXPECT_EQ(testing::ReadFileBytes(firmware_), pasted_);
  }
}

TEST_F(PastedHeading, DecodeWarnsOncePerLineAndPatchLeavesItOutOnRequest) {
  const auto decoded = Weektimer({"decode", "-f", "json", firmware_.string()});
  EXPECT_EQ(decoded.ExitStatus, 0) << decoded.Err;
  const auto name = firmware_.string();
  EXPECT_EQ(decoded.Err,
            "weektimer: warning: " + name +
                ":5: not an Intel HEX record (a pasted heading?); patch refuses it without "
                "--drop-text-lines\n"
                "weektimer: warning: " +
                name + ":12: blanks around the record; patch leaves them out\n");

  // Input and output are the same file, so the lines left out are really gone from the firmware.
  const auto result = Weektimer({"patch", name, "-c", "5", "--drop-text-lines", "-o", name});
  ASSERT_EQ(result.ExitStatus, 0) << result.Err;
  // Only the start is compared, since the usual summary line follows. The 5 in parentheses is the
  // line number, not a count.
  EXPECT_TRUE(
      result.Err.starts_with("weektimer: " + name + ": 1 line without a record left out (5)\n"))
      << result.Err;
  const auto written = testing::ReadFileBytes(firmware_);
  // Walks the written file line by line; next is set at the top of the body, before the step
  // expression uses it. A last line without a line break fails the assertion.
  for (std::size_t at = 0, next; at < written.size(); at = next + 1) {
    next = written.find('\n', at);
    ASSERT_NE(next, std::string::npos);
    auto line = written.substr(at, next - at);
    // The fixture's CR belongs to the line ending and is taken off first, or it would hide a blank
    // left at the end of the record.
    if (line.ends_with('\r')) line.pop_back();
    EXPECT_TRUE(line.starts_with(':') && !line.ends_with(' ')) << line;
  }
  // The second decode must be silent: both causes of the warnings above are gone from the file.
  const auto again = Weektimer({"decode", name});
  EXPECT_EQ(again.ExitStatus, 0);
  EXPECT_EQ(again.Err, "");
}

TEST_F(PatchInPlace, OutputDashIsStandardOutputAsForEncode) {
  const auto output = folder_ / "out.hex";
  const auto toFile = Weektimer({"patch", firmware_.string(), "-c", "5", "-o", output.string()});
  ASSERT_EQ(toFile.ExitStatus, 0) << toFile.Err;
  const auto toOutput = Weektimer({"patch", firmware_.string(), "-c", "5", "-o", "-"});
  ASSERT_EQ(toOutput.ExitStatus, 0) << toOutput.Err;
  // Neither run writes to firmware_, so both start from the same bytes and must give the same
  // file.
  EXPECT_EQ(toOutput.Out, testing::ReadFileBytes(output));
  // With the patched file on standard output, the summary has to stay on standard error, or it
  // would end up inside the firmware.
  EXPECT_EQ(toOutput.Err,
            "weektimer: standard output: 9 changes to the EEPROM region; 2 lines rewritten, 0 "
            "records added\n");
  // A filter from standard input to standard output.
  const auto filter = Weektimer({"patch", "-", "-c", "5", "-o", "-"}, original_);
  // "-" in the firmware's place is standard input. The result must not depend on where the text
  // came from.
  EXPECT_EQ(filter.ExitStatus, 0) << filter.Err;
  EXPECT_EQ(filter.Out, toOutput.Out);
}

TEST_F(PatchInPlace, ManyBlankLinesCostOnlyTheirText) {
  if (testing::AddressSanitizerBuild) GTEST_SKIP() << testing::NoMemoryLimitUnderAddressSanitizer;
  // The same patch without the blank lines gives the expected file, so the test needs no fixture
  // of its own.
  const auto plain = folder_ / "plain.hex";
  ASSERT_EQ(Weektimer({"patch", firmware_.string(), "-c", "5", "-o", plain.string()}).ExitStatus,
            0);
  // After the first line, which holds no byte of the region.
  const std::size_t at = original_.find('\n') + 1;
  // 4,194,304 line breaks, one byte each, so any cost per line far outweighs the text. A table
  // with 16 bytes a line would take 64 MiB, well above the 44 MiB allowed below.
  const std::string blank(4 << 20, '\n');
  auto padded = original_;
  padded.insert(at, blank);
  testing::WriteFileBytes(firmware_, padded);

  testing::TCommandRun run{{"patch", firmware_.string(), "-c", "5", "-o", firmware_.string()}};
  // The text once, what the writer holds at a time, and the program.
  run.MemoryLimit = blank.size() + (40ul << 20);
  const auto result = testing::RunCommand(WEEKTIMER_COMMAND, run);
  ASSERT_EQ(result.ExitStatus, 0) << result.Err;
  auto expected = testing::ReadFileBytes(plain);
  expected.insert(at, blank);
  // Compared inside EXPECT_TRUE, so a failure does not print two texts of more than 4 MiB.
  EXPECT_TRUE(testing::ReadFileBytes(firmware_) == expected);
}

// Hostile firmware runs: a message, an exit status, and nothing written.
// They run in a folder holding the firmware fw.hex and an old out.hex, both
// of which must stay as they were, with nothing else left beside them.
struct THostileCase {
  std::string Name;
  // File names in here are relative: the run takes place in the scratch folder.
  std::vector<std::string> Args;
  int ExitStatus;
  std::string Err;  // the start of standard error
  // Left empty, no ceiling is asked for, and the case also runs under the address sanitizer.
  std::optional<unsigned long> MemoryLimit = {};
  std::optional<std::filesystem::path> InputFile = {};   // standard input from it
  std::string Input = {};                                // or standard input, through a pipe
  bool NoInput = false;                                  // standard input closed
  std::optional<std::filesystem::path> OutputFile = {};  // standard output to it
  // Puts a file of its own into the folder before the run.
  void (*Prepare)(const std::filesystem::path& folder) = nullptr;
};
// Found by googletest through the argument's namespace; without it a case would be printed as raw
// bytes.
void PrintTo(const THostileCase& c, std::ostream* os) { *os << c.Name; }

class HostileFirmwareRun : public ::testing::TestWithParam<THostileCase> {
 protected:
  testing::TScratchFolder folder_;
};

constexpr unsigned long MiB = 1ul << 20;
// An input refused while it is read (too large, an endless or random
// stream) is refused within this ceiling.
constexpr unsigned long ReadingMemory = 50 * MiB;
// Larger than any firmware file.
constexpr std::size_t LargeFileSize = 20 * MiB;
// The 20.0 follows from LargeFileSize, so the two have to change together. It is the message for a
// file, whose size is known beforehand; a pipe is reported as "more than 16 MiB".
const std::string TooLarge = "20.0 MiB is larger than any PIC16 firmware (the limit is 16 MiB)\n";
void WriteLargeFile(const std::filesystem::path& folder) {
  // Line breaks only: no line is too long or malformed, so nothing but the size can cause the
  // refusal.
  testing::WriteFileBytes(folder / "large.hex", std::string(LargeFileSize, '\n'));
}
// 521 is ':' and two digits for each of 260 bytes: the count, two of offset, the type, 255 of data
// and the checksum.
const std::string TooLong = "line longer than 1024 characters (a record has at most 521)\n";

// Builds the folder, runs the row's command in it, and compares the message, the status and the
// folder's whole content with what was there before.
TEST_P(HostileFirmwareRun, GivesItsMessageAndStatusAndWritesNothing) {
  const auto& row = GetParam();
  if (row.MemoryLimit && testing::AddressSanitizerBuild)
    GTEST_SKIP() << testing::NoMemoryLimitUnderAddressSanitizer;
  const auto firmware = test::FixtureBytes("records_32.hex");
  testing::WriteFileBytes(folder_ / "fw.hex", firmware);
  testing::WriteFileBytes(folder_ / "out.hex", "kept\n");
  if (row.Prepare) row.Prepare(folder_.Path());
  // Taken after Prepare, so the case's own file counts as present from the start.
  const auto before = folder_.Names();

  testing::TCommandRun run{row.Args, "", folder_.Path()};
  run.MemoryLimit = row.MemoryLimit;
  run.InputFile = row.InputFile;
  run.Input = row.Input;
  run.NoInput = row.NoInput;
  run.OutputFile = row.OutputFile;
  const auto result = testing::RunCommand(WEEKTIMER_COMMAND, run);
  EXPECT_EQ(result.ExitStatus, row.ExitStatus) << result.Err;
  // A process that ran out of memory or crashed could be ended by a signal; the refusal has to be
  // an orderly exit.
  EXPECT_EQ(result.Signal, 0);
  EXPECT_EQ(result.Out, "");
  EXPECT_TRUE(result.Err.starts_with(row.Err)) << result.Err;
  EXPECT_EQ(testing::ReadFileBytes(folder_ / "fw.hex"), firmware);
  EXPECT_EQ(testing::ReadFileBytes(folder_ / "out.hex"), "kept\n");
  // Comparing names shows a temporary file beside the output even when both known files are
  // intact.
  EXPECT_EQ(folder_.Names(), before) << "a file was left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileFirmwareRun,
    ::testing::Values(
        // An endless line is refused at once, not read until memory runs out.
        THostileCase{.Name = "DecodeDevZero",
                     .Args = {"decode", "/dev/zero"},
                     .ExitStatus = 1,
                     .Err = "weektimer: /dev/zero:1: " + TooLong,
                     .MemoryLimit = 100 * MiB},
        THostileCase{.Name = "DecodeDevZeroOnInput",
                     .Args = {"decode", "-"},
                     .ExitStatus = 1,
                     .Err = "weektimer: standard input:1: " + TooLong,
                     .MemoryLimit = 100 * MiB,
                     .InputFile = "/dev/zero"},
        // Random bytes are refused at the first line that shows it, not after
        // the endless stream has been read. Which words say it depends on the
        // bytes (one stream in 256 starts with ':' and fails as a record), so
        // only the name is pinned; the words for random bytes are pinned on a
        // fixed file of them.
        THostileCase{.Name = "DecodeRandomDevice",
                     .Args = {"decode", "/dev/urandom"},
                     .ExitStatus = 1,
                     .Err = "weektimer: /dev/urandom",
                     .MemoryLimit = ReadingMemory},
        THostileCase{.Name = "DecodeRandomOnInput",
                     .Args = {"decode", "-"},
                     .ExitStatus = 1,
                     .Err = "weektimer: standard input",
                     .MemoryLimit = ReadingMemory,
                     .InputFile = "/dev/urandom"},
        THostileCase{.Name = "PatchDevZeroOverAnOldFile",
                     .Args = {"patch", "/dev/zero", "-o", "out.hex"},
                     .ExitStatus = 1,
                     .Err = "weektimer: /dev/zero:1: " + TooLong,
                     .MemoryLimit = 100 * MiB},
        THostileCase{.Name = "PatchDevZeroOnInputOverTheFirmware",
                     .Args = {"patch", "-", "-o", "fw.hex"},
                     .ExitStatus = 1,
                     .Err = "weektimer: standard input:1: " + TooLong,
                     .MemoryLimit = 100 * MiB,
                     .InputFile = "/dev/zero"},
        THostileCase{.Name = "PatchLongLineInTheFirmware",
                     .Args = {"patch", "long.hex", "-o", "fw.hex"},
                     .ExitStatus = 1,
                     .Err = "weektimer: long.hex:3: " + TooLong,
                     .Prepare =
                         [](const std::filesystem::path& folder) {
                           auto text = test::FixtureBytes("records_32.hex");
                           const auto third = text.find('\n', text.find('\n') + 1) + 1;
                           text.insert(third, std::string(2000, 'x') + "\n");
                           testing::WriteFileBytes(folder / "long.hex", text);
                         }},
        // A file larger than any firmware is refused before it is read, and
        // a pipe as soon as it passes the limit.
        THostileCase{.Name = "DecodeTooLargeFile",
                     .Args = {"decode", "large.hex"},
                     .ExitStatus = 1,
                     .Err = "weektimer: large.hex: " + TooLarge,
                     .MemoryLimit = ReadingMemory,
                     .Prepare = WriteLargeFile},
        THostileCase{.Name = "PatchTooLargeFileOverItself",
                     .Args = {"patch", "large.hex", "-o", "large.hex"},
                     .ExitStatus = 1,
                     .Err = "weektimer: large.hex: " + TooLarge,
                     .MemoryLimit = ReadingMemory,
                     .Prepare = WriteLargeFile},
        THostileCase{.Name = "PatchTooLargeOnInput",
                     .Args = {"patch", "-", "-o", "out.hex"},
                     .ExitStatus = 1,
                     .Err = "weektimer: standard input: more than 16 MiB is larger than any "
                            "PIC16 firmware (the limit is 16 MiB)\n",
                     .MemoryLimit = ReadingMemory,
                     .Input = std::string(LargeFileSize, '\n')},
        THostileCase{.Name = "DecodeTooLargeOnInput",
                     .Args = {"decode", "-"},
                     .ExitStatus = 1,
                     .Err = "weektimer: standard input: more than 16 MiB is larger than any "
                            "PIC16 firmware (the limit is 16 MiB)\n",
                     .MemoryLimit = ReadingMemory,
                     .Input = std::string(LargeFileSize, '\n')},
        // Hostile settings for the patch.
        THostileCase{.Name = "PatchNumberBeyondADouble",
                     .Args = {"patch", "fw.hex", "s.json", "-o", "fw.hex"},
                     .ExitStatus = 1,
                     .Err = "weektimer: s.json: \"correction\": -1e400 is out of range\n",
                     .Prepare =
                         [](const std::filesystem::path& folder) {
                           // A double ends near 1.8e308, so this number cannot be held at all. It
                           // is a fault in a file and gives status 1, while the out-of-range
                           // correction on the command line in the next case gives 2.
                           testing::WriteFileBytes(folder / "s.json", R"({"correction": -1e400})");
                         }},
        THostileCase{.Name = "PatchCorrectionAllOnesOf64Bits",
                     .Args = {"patch", "fw.hex", "-c", "0xffffffffffffffff", "-o", "fw.hex"},
                     .ExitStatus = 2,
                     .Err = "weektimer: correction 0xffffffffffffffff is out of range -99..999\n"},
        // An empty name is no file, wherever a file is named.
        THostileCase{.Name = "PatchEmptySettingsName",
                     .Args = {"patch", "fw.hex", "", "-o", "fw.hex"},
                     .ExitStatus = 2,
                     .Err = "weektimer: settings: the file name is empty\n"},
        THostileCase{.Name = "PatchEmptyFirmwareName",
                     .Args = {"patch", "", "-o", "out.hex"},
                     .ExitStatus = 2,
                     .Err = "weektimer: firmware: the file name is empty\n"},
        THostileCase{.Name = "PatchEmptyOutputName",
                     .Args = {"patch", "fw.hex", "-o", ""},
                     .ExitStatus = 2,
                     .Err = "weektimer: --output: the file name is empty\n"},
        THostileCase{.Name = "DecodeEmptyName",
                     .Args = {"decode", ""},
                     .ExitStatus = 2,
                     .Err = "weektimer: file: the file name is empty\n"},
        // Standard input that cannot be read is a read error, not an empty file.
        THostileCase{.Name = "DecodeInputIsAFolder",
                     .Args = {"decode", "-"},
                     .ExitStatus = 1,
                     .Err = "weektimer: standard input: could not be read: Is a directory\n",
                     .InputFile = "."},
        THostileCase{.Name = "DecodeInputClosed",
                     .Args = {"decode", "-"},
                     .ExitStatus = 1,
                     .Err = "weektimer: standard input: could not be read: Bad file descriptor\n",
                     .NoInput = true},
        // A full disk behind standard output: the patch's pieces and the
        // table both fail with the system's reason.
        THostileCase{.Name = "PatchToFullStandardOutput",
                     .Args = {"patch", "fw.hex", "-c", "5", "-o", "-"},
                     .ExitStatus = 1,
                     .Err = "weektimer: standard output: could not be written: No space left on "
                            "device\n",
                     .OutputFile = "/dev/full"},
        THostileCase{.Name = "DecodeToFullStandardOutput",
                     .Args = {"decode", "fw.hex"},
                     .ExitStatus = 1,
                     .Err = "weektimer: standard output: could not be written: No space left on "
                            "device\n",
                     .OutputFile = "/dev/full"},
        THostileCase{.Name = "PatchSettingsInputClosed",
                     .Args = {"patch", "fw.hex", "-", "-o", "fw.hex"},
                     .ExitStatus = 1,
                     .Err = "weektimer: standard input: could not be read: Bad file descriptor\n",
                     .NoInput = true}),
    testing::CaseName);

TEST(DecodeCommand, ShowsTheSettingsOfTheSavedCodeFile) {
  const auto result = Weektimer({"decode", test::Fixture("code_file.txt").string()});
  ASSERT_EQ(result.ExitStatus, 0) << result.Err;
  EXPECT_EQ(result.Err, "");
  // Pins the layout as well as the values. The correction word has its top bit set for minus and 7
  // in its low part, hence 8007; seven steps of about 2.6367 seconds make the 18.4569.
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
  testing::TScratchFolder folder;
  // The folder exists but cannot be read as a file, and the second path does not exist. The
  // system's reason is left open; only status and prefix are pinned.
  for (const auto& path : {folder.Path(), folder / "missing.hex"}) {
    const auto result = Weektimer({"decode", path.string()});
    EXPECT_EQ(result.ExitStatus, 1) << result.Err;
    EXPECT_TRUE(result.Err.starts_with("weektimer: " + path.string() + ": ")) << result.Err;
  }
}

TEST(DecodeCommand, AMissingPartOfTheRegionIsNamedOncePerItem) {
  const auto file = test::Fixture("partly_missing.hex");
  const auto result = Weektimer({"decode", file.string()});
  EXPECT_EQ(result.ExitStatus, 1);
  const std::string name = file.string();
  // A time is spread over four addresses, 0x4220 to 0x4223 for interval 5, yet it is named once,
  // by its first. Four times, four day masks and one filler make the 9 errors of the last line,
  // which does not count itself.
  EXPECT_EQ(result.Err, "weektimer: " + name +
                            ": 0x4220: interval 5 on time: the file holds no byte here\n"
                            "weektimer: " +
                            name +
                            ": 0x4224: interval 5 off time: the file holds no byte here\n"
                            "weektimer: " +
                            name +
                            ": 0x4228: interval 6 on time: the file holds no byte here\n"
                            "weektimer: " +
                            name +
                            ": 0x422C: interval 6 off time: the file holds no byte here\n"
                            "weektimer: " +
                            name +
                            ": 0x4248: interval 5 days: the file holds no byte here\n"
                            "weektimer: " +
                            name +
                            ": 0x424A: interval 6 days: the file holds no byte here\n"
                            "weektimer: " +
                            name +
                            ": 0x424C: interval 7 days: the file holds no byte here\n"
                            "weektimer: " +
                            name +
                            ": 0x424E: interval 8 days: the file holds no byte here\n"
                            "weektimer: " +
                            name +
                            ": 0x425A: filler: the file holds no byte here\n"
                            "weektimer: " +
                            name +
                            ": no settings read: 9 errors in the EEPROM region 0x4200..0x425F\n");
}

// Decode's JSON goes straight into encode. Records split unevenly must not matter: the result
// equals the code file of the same settings, byte for byte.
TEST(DecodeCommand, ItsSettingsFileGivesBackTheCodeThroughEncode) {
  const auto file = test::Fixture("uneven_split.hex");
  const auto decoded = Weektimer({"decode", "-f", "json", file.string()});
  ASSERT_EQ(decoded.ExitStatus, 0) << decoded.Err;
  const auto result = Weektimer({"encode", "-"}, decoded.Out);
  ASSERT_EQ(result.ExitStatus, 0) << result.Err;
  EXPECT_EQ(result.Out, test::FixtureBytes("code_file.txt"));
}

TEST(DecodeCommand, ImpossibleValuesAreErrorsAndOddFillerAWarning) {
  testing::TScratchFolder folder;
  auto code = test::FixtureBytes("code_file.txt");
  // interval 1 on time 0x0568 -> 0x0668 (1640 minutes) and the last filler byte 0x00.
  const auto replace = [&code](const std::string& from, const std::string& to) {
    code.replace(code.find(from), from.size(), to);
  };
  // The stored time is 0x0168, 360 minutes or 06:00, its high byte 01 at 0x4200 and its low byte
  // 68 at 0x4202. Making the high byte 06 adds 5 to the sum, so the checksum drops from A0 to 9B;
  // otherwise the reader would refuse the line before its values are looked at.
  replace(":10420000010068000100A4000000000000000000A0",
          ":10420000060068000100A40000000000000000009B");
  // FF to 00 is one more modulo 256, so the checksum goes from 06 to 05.
  replace(":1042500002000200D00080000700FF00FF00FF0006",
          ":1042500002000200D00080000700FF00FF00000005");
  testing::WriteFileBytes(folder / "odd.txt", code);
  const auto name = (folder / "odd.txt").string();
  const auto result = Weektimer({"decode", (folder / "odd.txt").string()});
  EXPECT_EQ(result.ExitStatus, 1);
  EXPECT_EQ(result.Out, "");
  // Findings come in the order of their addresses. The closing line counts errors only: 1, though
  // two items were found.
  EXPECT_EQ(result.Err, "weektimer: " + name +
                            ": 0x4200: interval 1 on time 0x0668 is above 1439 minutes (23:59)\n"
                            "weektimer: warning: " +
                            name +
                            ": 0x425E: filler byte 0x00, expected 0xFF\n"
                            "weektimer: " +
                            name +
                            ": no settings read: 1 error in the EEPROM region 0x4200..0x425F\n");
}

TEST(DecodeCommand, AWarningAloneStillGivesTheSettings) {
  testing::TScratchFolder folder;
  auto code = test::FixtureBytes("code_file.txt");
  const std::string from = ":1042500002000200D00080000700FF00FF00FF0006";
  // Changes the 00 behind the correction's low byte 07 to 01, at 0x4259, and lowers the checksum
  // by one to match.
  code.replace(code.find(from), from.size(), ":1042500002000200D00080000701FF00FF00FF0005");
  testing::WriteFileBytes(folder / "pad.txt", code);
  const auto result = Weektimer({"decode", "-f", "json", (folder / "pad.txt").string()});
  EXPECT_EQ(result.ExitStatus, 0);
  EXPECT_EQ(result.Err, "weektimer: warning: " + (folder / "pad.txt").string() +
                            ": 0x4259: pad byte 0x01, expected 0x00\n");
  // Status 0 and the complete settings in spite of the warning, which stays on standard error and
  // out of the JSON.
  EXPECT_EQ(result.Out, SettingsJson(test::OldSettings()));
}

TTimerSettings RandomSettings(std::mt19937& random) {
  // A plain remainder gives the same numbers with any standard library, which the standard
  // distributions do not promise; the slight bias is of no matter here.
  auto below = [&random](unsigned n) { return static_cast<unsigned>(random() % n); };
  TTimerSettings settings;
  for (auto& interval : settings.Intervals) {
    // Values in braces are evaluated from left to right, so a given seed leads to the same
    // settings on every compiler.
    interval = {below(24), below(60), below(24), below(60), {}};
    for (auto& day : interval.Days) day = below(2) == 1;
  }
  settings.Start = {below(24), below(60), below(7)};
  // below(1099) gives 0..1098, so the correction covers -99..999, both ends included.
  settings.Correction = {static_cast<int>(below(1099)) - 99};
  return settings;
}

TEST(DecodeRoundTrip, EncodeDecodeJsonEncodeGivesTheSameBytes) {
  // A fixed seed makes a failing run repeatable.
  std::mt19937 random(20240611);
  for (int run = 0; run < 500; ++run) {
    const auto settings = RandomSettings(random);
    const auto code = CodeText(MakeCode(BuildEepromImage(settings)));
    std::ostringstream messages;
    // Calls the decoder within the test process, as starting the program 500 times would be slow.
    // Valid settings must cause neither error nor warning, so messages stays empty.
    const auto json = DecodeFirmware(code, "code", "json", messages);
    EXPECT_EQ(messages.str(), "");
    // Starts from default settings, so a value missing from the JSON would show as a difference
    // unless it equals the default.
    TTimerSettings read;
    ApplySettingsJson(json, "decoded", read);
    // An assertion, not an expectation: the loop ends at the first difference and prints its JSON.
    ASSERT_EQ(CodeText(MakeCode(BuildEepromImage(read))), code) << json;
  }
}

}  // namespace
}  // namespace weektimer
