// The patched files as independent tools read them: Debian's srecord and
// python3-intelhex.
#include <gtest/gtest.h>

#include "firmware/eeprom_region.h"
#include "firmware/firmware_patch.h"
#include "firmware/hex_reader.h"
#include "settings/hex_text.h"
#include "tests/firmware/firmware_variants.h"
#include "tests/firmware/test_support.h"
#include "tests/support/case_name.h"
#include "tests/support/run_command.h"

namespace weektimer {
namespace {

using testing::FindOnPath;
using testing::RunCommand;
using testing::TCommandRun;

// Prints the region's 96 bytes in hex (".." for a missing byte), then every
// address outside the region at which the two files differ.
const std::string IntelHexScript = R"(
import sys
from intelhex import IntelHex
before, after = IntelHex(sys.argv[1]), IntelHex(sys.argv[2])
region = range(0x4200, 0x4260)
print(''.join('%02X' % after[a] if a in after.addresses() else '..' for a in region))
outside = lambda h: {a: h[a] for a in h.addresses() if a not in region}
b, a = outside(before), outside(after)
print(' '.join('%X' % x for x in sorted(set(b) ^ set(a) | {x for x in b if x in a and b[x] != a[x]})))
)";

// The two helpers below need both tools. srec_cat is left out because only the last test uses it,
// and that test checks for it itself.
bool SrecordInstalled() { return FindOnPath("srec_cmp") && FindOnPath("srec_info"); }

// Two digits for each of the 96 region bytes, 192 characters in address order, to match the first
// line the Python script prints. Each byte is dereferenced unchecked, so the image must fill the
// whole region.
std::string ExpectedRegionText() {
  std::string text;
  for (const auto& byte : ImageRegion(BuildEepromImage(test::NewSettings())).Bytes)
    text += ToHexText(*byte, 2);
  return text;
}

// Callers must check SrecordInstalled() first, as the FindOnPath results are dereferenced here
// without a test.
void ExpectSrecordAgrees(const std::filesystem::path& input, const std::filesystem::path& output) {
  const auto info = RunCommand(*FindOnPath("srec_info"), TCommandRun{{output.string(), "-intel"}});
  EXPECT_EQ(info.ExitStatus, 0) << info.Err;
  // A warning need not change the exit status, so anything on the error stream counts as a failure
  // too.
  EXPECT_EQ(info.Err, "") << "srec_info complains";
  const auto srecCmp = *FindOnPath("srec_cmp");
  // The ranges include their start and exclude their end: 0x4200 to 0x4260 covers 0x4200..0x425F,
  // 96 bytes. With these cut from both files, any difference srec_cmp reports lies outside the
  // region.
  const auto compare =
      RunCommand(srecCmp, TCommandRun{{input.string(), "-intel", "-exclude", "0x4200", "0x4260",
                                       output.string(), "-intel", "-exclude", "0x4200", "0x4260"}});
  EXPECT_EQ(compare.ExitStatus, 0) << compare.Out << compare.Err;
  // The region against the image as plain bytes, placed at 0x4200.
  testing::TScratchFolder folder;
  std::string bytes;
  for (const auto& byte : ImageRegion(BuildEepromImage(test::NewSettings())).Bytes)
    bytes += static_cast<char>(*byte);
  testing::WriteFileBytes(folder / "region.bin", bytes);
  // A binary file carries no addresses and is read from 0, so the offset moves it to where the
  // cropped output lies.
  const auto region = RunCommand(
      srecCmp, TCommandRun{{output.string(), "-intel", "-crop", "0x4200", "0x4260",
                            (folder / "region.bin").string(), "-binary", "-offset", "0x4200"}});
  EXPECT_EQ(region.ExitStatus, 0) << region.Out << region.Err;
}

void ExpectIntelHexAgrees(const std::filesystem::path& python, const std::filesystem::path& input,
                          const std::filesystem::path& output) {
  const auto result =
      RunCommand(python, TCommandRun{{"-c", IntelHexScript, input.string(), output.string()}});
  // A failed ASSERT returns from this helper only; the calling test goes on after it.
  ASSERT_EQ(result.ExitStatus, 0) << result.Err;
  // The script's second line is empty when nothing outside the region differs, hence two line
  // ends. A changed byte at 0x400E would give "400E" there, and a missing region byte ".." in the
  // first line.
  EXPECT_EQ(result.Out, ExpectedRegionText() + "\n\n") << "region, then differing addresses";
}

class FirmwarePatchPeer : public ::testing::TestWithParam<test::TFirmwareVariant> {
 protected:
  void SetUp() override {
    input_ = test::Fixture(GetParam().File);
    const auto text = testing::ReadFileBytes(input_);
    // This runs before the test body, so a patch that throws fails the test even where the tools
    // are missing.
    testing::WriteFileBytes(
        output_, PatchFirmware(ReadHexFile(text), BuildEepromImage(test::NewSettings())).Text());
  }
  testing::TScratchFolder folder_;
  std::filesystem::path input_;
  // Members are initialised in the order of declaration, so folder_ has to stay above output_.
  std::filesystem::path output_ = folder_ / "patched.hex";
};

TEST_P(FirmwarePatchPeer, SrecordReadsItAndFindsTheRestUnchanged) {
  if (!SrecordInstalled()) GTEST_SKIP() << "srecord (srec_info, srec_cmp) is not installed";
  ExpectSrecordAgrees(input_, output_);
}

TEST_P(FirmwarePatchPeer, IntelHexFindsTheNewRegionAndTheRestUnchanged) {
  const auto python = testing::PythonWithIntelHex();
  // The macro has to be a string literal, since it is joined to the text before it at compile
  // time.
  if (!python) GTEST_SKIP() << "python3-intelhex is not installed for " WEEKTIMER_PYTHON3;
  ExpectIntelHexAgrees(*python, input_, output_);
}

// The IntelHex test takes its rows from here too, so neither tool sees the saved code file.
std::vector<test::TFirmwareVariant> SrecordReadable() {
  std::vector<test::TFirmwareVariant> rows;
  for (const auto& row : test::FirmwareVariants())
    if (row.SrecordReads) rows.push_back(row);
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Variants, FirmwarePatchPeer, ::testing::ValuesIn(SrecordReadable()),
                         testing::CaseName);

// srec_cat writes 32-byte records and a leading extended address record: the
// layout that made pasting the eight lines by hand fail.
TEST(FirmwarePatchPeer, AFileWrittenBySrecCat) {
  if (!SrecordInstalled() || !FindOnPath("srec_cat"))
    GTEST_SKIP() << "srecord (srec_cat, srec_info, srec_cmp) is not installed";
  testing::TScratchFolder folder;
  const auto written = folder / "srec_cat.hex";
  const auto make = RunCommand(*FindOnPath("srec_cat"),
                               TCommandRun{{test::Fixture("crlf_16.hex").string(), "-intel", "-o",
                                            written.string(), "-intel"}});
  ASSERT_EQ(make.ExitStatus, 0) << make.Err;
  const auto text = testing::ReadFileBytes(written);
  // 0x20 data bytes at 0x4200, type 00. Without this check the test could pass on a layout of
  // shorter records and prove nothing about long ones.
  ASSERT_NE(text.find(":20420000"), std::string::npos) << "expected 32-byte records:\n" << text;

  const auto patched = folder / "patched.hex";
  testing::WriteFileBytes(
      patched, PatchFirmware(ReadHexFile(text), BuildEepromImage(test::NewSettings())).Text());
  ExpectSrecordAgrees(written, patched);
  // Without python3-intelhex only this second opinion is dropped; the srecord result above still
  // counts, so the test is not skipped.
  if (const auto python = testing::PythonWithIntelHex())
    ExpectIntelHexAgrees(*python, written, patched);
}

}  // namespace
}  // namespace weektimer
