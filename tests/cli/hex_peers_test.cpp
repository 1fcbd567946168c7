// A second opinion on the code text from tools that read Intel HEX on their
// own: Debian's srecord and python3-intelhex. They must find every checksum
// right and the EEPROM bytes at 0x4200..0x425F, each followed by 0x00.
#include <gtest/gtest.h>

#include "settings/eeprom_image.h"
#include "tests/support/case_name.h"
#include "tests/support/run_command.h"

namespace weektimer {
namespace {

using testing::FindOnPath;
using testing::ReadFileBytes;
using testing::RunCommand;
using testing::TCommandResult;
using testing::TCommandRun;
using testing::TScratchFolder;
using testing::WriteFileBytes;

TCommandResult Weektimer(std::vector<std::string> args) {
  return RunCommand(WEEKTIMER_BINARY, TCommandRun{std::move(args)});
}

// The 96 bytes at 0x4200..0x425F that the records of `imageText` must spell.
std::string HexRegionOf(const std::string& imageText) {
  const auto image = TEepromImage::FromText(imageText);
  EXPECT_TRUE(image) << imageText;
  std::string region;
  for (auto byte : image ? image->Bytes() : std::array<std::uint8_t, EepromSize>{}) {
    region += static_cast<char>(byte);
    region += '\0';
  }
  return region;
}

// The records alone, without the heading line: what the user pastes into the
// firmware file.
std::string RecordsOnly(const std::string& code) { return code.substr(code.find("\r\n") + 2); }

// intelhex checks every checksum as it loads; the script prints the loaded
// address ranges and the bytes of the region.
constexpr const char* IntelhexScript = R"(
import sys
from intelhex import IntelHex
hexfile = IntelHex(sys.argv[1])
print(hexfile.segments())
sys.stdout.write(hexfile.tobinstr(start=0x4200, end=0x425F).hex().upper())
)";

struct TPeerCase {
  std::string Name;
  std::vector<std::string> Options;
};
void PrintTo(const TPeerCase& c, std::ostream* os) { *os << c.Name; }

// A code file as the user saves it, written into a scratch folder.
class HexPeers : public ::testing::TestWithParam<TPeerCase> {
 protected:
  void SetUp() override {
    auto args = std::vector<std::string>{"encode"};
    args.insert(args.end(), GetParam().Options.begin(), GetParam().Options.end());
    const auto code = Weektimer(args);
    ASSERT_EQ(code.ExitStatus, 0) << code.Err;
    args.insert(args.end(), {"-f", "image"});
    const auto image = Weektimer(args);
    ASSERT_EQ(image.ExitStatus, 0) << image.Err;
    code_ = code.Out;
    imageText_ = image.Out.substr(0, image.Out.find('\n'));
    ASSERT_EQ(imageText_.size(), 96u);
    WriteFileBytes(folder_ / "code.txt", code_);
    WriteFileBytes(folder_ / "records.hex", RecordsOnly(code_));
  }

  std::string code_;
  std::string imageText_;
  TScratchFolder folder_;
};

TEST_P(HexPeers, SrecordReadsTheSavedFile) {
  const auto srecInfo = FindOnPath("srec_info");
  const auto srecCat = FindOnPath("srec_cat");
  if (!srecInfo || !srecCat) GTEST_SKIP() << "srec_info/srec_cat not found: install srecord";

  // The saved file as it is: srecord passes over the heading, which is no
  // record, with exactly this warning, and must have nothing else to say.
  const std::string headingWarning = ": 1: warning: ignoring garbage lines\n";
  const auto info = RunCommand(*srecInfo, TCommandRun{{"code.txt", "-intel"}, "", folder_.Path()});
  EXPECT_EQ(info.ExitStatus, 0) << info.Err;
  EXPECT_EQ(info.Err, "srec_info: code.txt" + headingWarning);
  EXPECT_NE(info.Out.find("Data:   4200 - 425F\n"), std::string::npos) << info.Out;

  const auto cat = RunCommand(*srecCat, TCommandRun{{"code.txt", "-intel", "-offset", "-0x4200",
                                                     "-o", "region.bin", "-binary"},
                                                    "",
                                                    folder_.Path()});
  EXPECT_EQ(cat.ExitStatus, 0) << cat.Err;
  EXPECT_EQ(cat.Err, "srec_cat: code.txt" + headingWarning);
  EXPECT_EQ(ReadFileBytes(folder_ / "region.bin"), HexRegionOf(imageText_));
}

TEST_P(HexPeers, IntelhexReadsTheRecords) {
  const auto python = testing::PythonWithIntelHex();
  if (!python) GTEST_SKIP() << "python3-intelhex is not installed for " WEEKTIMER_PYTHON3;

  // intelhex refuses any line without a colon, so it reads the records that
  // the user pastes; the heading is an instruction, not part of the HEX.
  const auto read =
      RunCommand(*python, TCommandRun{{"-c", IntelhexScript, "records.hex"}, "", folder_.Path()});
  EXPECT_EQ(read.ExitStatus, 0) << read.Err;
  EXPECT_EQ(read.Err, "");
  std::string expected = "[(16896, 16992)]\n";  // 0x4200..0x4260 and nothing else
  for (std::size_t i = 0; i < imageText_.size(); i += 2) expected += imageText_.substr(i, 2) + "00";
  EXPECT_EQ(read.Out, expected);
}

// The peers must notice a wrong checksum, or the tests above prove nothing.
TEST_P(HexPeers, PeersNoticeABadChecksum) {
  // The checksum of the second data record, one higher.
  auto bad = code_;
  const auto record = bad.find(":10421000");
  ASSERT_NE(record, std::string::npos);
  char& digit = bad[record + 42];
  digit = digit == 'F' ? '0' : digit == '9' ? 'A' : static_cast<char>(digit + 1);
  WriteFileBytes(folder_ / "bad.txt", bad);
  WriteFileBytes(folder_ / "bad.hex", RecordsOnly(bad));

  if (const auto srecInfo = FindOnPath("srec_info")) {
    const auto info = RunCommand(*srecInfo, TCommandRun{{"bad.txt", "-intel"}, "", folder_.Path()});
    EXPECT_NE(info.ExitStatus, 0);
    EXPECT_NE(info.Err.find("checksum mismatch"), std::string::npos) << info.Err;
  }
  if (const auto python = testing::PythonWithIntelHex()) {
    const auto read =
        RunCommand(*python, TCommandRun{{"-c", IntelhexScript, "bad.hex"}, "", folder_.Path()});
    EXPECT_NE(read.ExitStatus, 0);
    EXPECT_NE(read.Err.find("RecordChecksumError"), std::string::npos) << read.Err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, HexPeers,
    ::testing::Values(TPeerCase{"Defaults", {}},
                      TPeerCase{"IntervalStartAndCorrection",
                                {"-i", "1=07:30-08:15@mon,sun", "-s", "23:59@sun", "-c", "999"}},
                      // Day mask 0x6E makes record 4 sum to 256: checksum 00.
                      TPeerCase{"ChecksumZero", {"-i", "1=00:00-00:00@tue-thu,sat,sun"}},
                      TPeerCase{
                          "EveryIntervalAtTheTop",
                          {"-i", "1=23:59-23:59@mon-sun", "-i", "2=23:59-00:00@mon-sun", "-i",
                           "3=23:59-23:59@mon-sun", "-i", "4=23:59-23:59@mon-sun", "-i",
                           "5=23:59-23:59@mon-sun", "-i", "6=23:59-23:59@mon-sun", "-i",
                           "7=23:59-23:59@mon-sun", "-i", "8=23:59-23:59@mon-sun", "-c", "-99"}}),
    testing::CaseName);

}  // namespace
}  // namespace weektimer
