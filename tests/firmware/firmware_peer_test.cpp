// The patched files as independent tools read them: Debian's srecord and
// python3-intelhex.
#include <gtest/gtest.h>

#include "firmware/eeprom_region.h"
#include "firmware/firmware_patch.h"
#include "firmware/hex_reader.h"
#include "settings/hex_text.h"
#include "tests/firmware/firmware_variants.h"
#include "tests/firmware/test_support.h"

namespace weektimer {
namespace {

using test::Quoted;

// The pyenv python3 on PATH has no intelhex; Debian's has.
const std::string Python = "/usr/bin/python3";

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

bool SrecordInstalled() { return test::ProgramInstalled("srec_cmp") && test::ProgramInstalled("srec_info"); }

bool IntelHexInstalled() {
  return test::RunCommand(Python + " -c 'import intelhex'").Status == 0;
}

std::string ExpectedRegionText() {
  std::string text;
  for (const auto& byte : ImageRegion(BuildEepromImage(test::NewSettings())).Bytes)
    text += ToHexText(*byte, 2);
  return text;
}

void ExpectSrecordAgrees(const std::filesystem::path& input, const std::filesystem::path& output) {
  const auto info = test::RunCommand("srec_info " + Quoted(output) + " -intel");
  EXPECT_EQ(info.Status, 0) << info.Err;
  EXPECT_EQ(info.Err, "") << "srec_info complains";
  const std::string outside = " -intel -exclude 0x4200 0x4260";
  const auto compare =
      test::RunCommand("srec_cmp " + Quoted(input) + outside + " " + Quoted(output) + outside);
  EXPECT_EQ(compare.Status, 0) << compare.Out << compare.Err;
  // The region against the image as plain bytes, placed at 0x4200.
  test::TScratchFolder folder;
  std::string bytes;
  for (const auto& byte : ImageRegion(BuildEepromImage(test::NewSettings())).Bytes)
    bytes += static_cast<char>(*byte);
  test::WriteBytes(folder / "region.bin", bytes);
  const auto region = test::RunCommand("srec_cmp " + Quoted(output) +
                                       " -intel -crop 0x4200 0x4260 " + Quoted(folder / "region.bin") +
                                       " -binary -offset 0x4200");
  EXPECT_EQ(region.Status, 0) << region.Out << region.Err;
}

void ExpectIntelHexAgrees(const std::filesystem::path& input, const std::filesystem::path& output) {
  test::TScratchFolder folder;
  test::WriteBytes(folder / "compare.py", IntelHexScript);
  const auto result = test::RunCommand(Python + " " + Quoted(folder / "compare.py") + " " +
                                       Quoted(input) + " " + Quoted(output));
  ASSERT_EQ(result.Status, 0) << result.Err;
  EXPECT_EQ(result.Out, ExpectedRegionText() + "\n\n") << "region, then differing addresses";
}

class FirmwarePatchPeer : public ::testing::TestWithParam<test::TFirmwareVariant> {
 protected:
  void SetUp() override {
    input_ = test::Fixture(GetParam().File);
    const auto text = test::ReadBytes(input_);
    test::WriteBytes(output_, PatchFirmware(ReadHexFile(text), BuildEepromImage(test::NewSettings())).Text);
  }
  test::TScratchFolder folder_;
  std::filesystem::path input_;
  std::filesystem::path output_ = folder_ / "patched.hex";
};

TEST_P(FirmwarePatchPeer, SrecordReadsItAndFindsTheRestUnchanged) {
  if (!SrecordInstalled()) GTEST_SKIP() << "srecord (srec_info, srec_cmp) is not installed";
  ExpectSrecordAgrees(input_, output_);
}

TEST_P(FirmwarePatchPeer, IntelHexFindsTheNewRegionAndTheRestUnchanged) {
  if (!IntelHexInstalled()) GTEST_SKIP() << "python3-intelhex is not installed for " << Python;
  ExpectIntelHexAgrees(input_, output_);
}

std::vector<test::TFirmwareVariant> SrecordReadable() {
  std::vector<test::TFirmwareVariant> rows;
  for (const auto& row : test::FirmwareVariants())
    if (row.SrecordReads) rows.push_back(row);
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Variants, FirmwarePatchPeer, ::testing::ValuesIn(SrecordReadable()),
                         [](const auto& info) { return info.param.Name; });

// srec_cat writes 32-byte records and a leading extended address record: the
// layout that made pasting the eight lines by hand fail.
TEST(FirmwarePatchPeer, AFileWrittenBySrecCat) {
  if (!SrecordInstalled() || !test::ProgramInstalled("srec_cat"))
    GTEST_SKIP() << "srecord (srec_cat, srec_info, srec_cmp) is not installed";
  test::TScratchFolder folder;
  const auto written = folder / "srec_cat.hex";
  const auto make = test::RunCommand("srec_cat " + Quoted(test::Fixture("crlf_16.hex")) +
                                     " -intel -o " + Quoted(written) + " -intel");
  ASSERT_EQ(make.Status, 0) << make.Err;
  const auto text = test::ReadBytes(written);
  ASSERT_NE(text.find(":20420000"), std::string::npos) << "expected 32-byte records:\n" << text;

  const auto patched = folder / "patched.hex";
  test::WriteBytes(patched, PatchFirmware(ReadHexFile(text), BuildEepromImage(test::NewSettings())).Text);
  ExpectSrecordAgrees(written, patched);
  if (IntelHexInstalled()) ExpectIntelHexAgrees(written, patched);
}

}  // namespace
}  // namespace weektimer
