// The patched firmware as PIC tools see it: small PIC16F628A programs
// assembled with gpasm (gputils), patched through the window's engine, then
// loaded into the gpsim simulator, whose data EEPROM, program memory and
// configuration word are compared with what is expected.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "firmware/eeprom_region.h"
#include "firmware/firmware_patch.h"
#include "firmware/hex_reader.h"
#include "settings/hex_text.h"
#include "tests/firmware/firmware_variants.h"
#include "tests/firmware/pic_program.h"
#include "tests/support/case_name.h"
#include "tests/support/run_command.h"

namespace weektimer {
namespace {

using testing::FindOnPath;
using testing::RunCommand;
using testing::TCommandRun;

// A program, its configuration word, the first `count` of the 48 EEPROM
// bytes of `image` in a DE section at 0x2100, and two EEPROM bytes past the
// region that are none of the timer's business.
std::string Program(const TEepromImage& image, std::size_t count) {
  std::ostringstream source;
  source << test::ClassicProgramStart
         << "        org 0x0100\n"
            "        retlw 0x12\n";
  if (count > 0) {
    source << "        org 0x2100\n        de ";
    for (std::size_t a = 0; a < count; ++a)
      source << (a ? ", " : "") << "0x" << ToHexText(image[a], 2);
    source << "\n";
  }
  source << "        org 0x2170\n        de 0x5A, 0xA5\n        end\n";
  return source.str();
}

// gpsim's view of a HEX file: its messages while loading and what it holds.
struct TSimulated {
  std::string Messages;             // what it said while loading
  std::vector<std::string> Eeprom;  // the 128 bytes, as it prints them
  std::string Program;              // disassembly of 0x000..0x104
  std::string Config;
};

TSimulated Simulate(const std::filesystem::path& hex, const testing::TScratchFolder& folder) {
  testing::WriteFileBytes(folder / "commands.stc",
                          "dump e\ndisassemble 0:0x104\np16f628a.CONFIG\nquit\n");
  const auto run = RunCommand(*FindOnPath("gpsim"),
                              TCommandRun{{"-i", "-p", "p16f628a", "-c",
                                           (folder / "commands.stc").string(), hex.string()}});
  EXPECT_EQ(run.ExitStatus, 0) << run.Err;
  TSimulated seen;
  std::istringstream lines(run.Out + run.Err);
  enum { sLoading, sEeprom, sProgram } section = sLoading;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("LoadProgramFile") != std::string::npos) {
      section = sEeprom;
      continue;
    }
    if (section == sLoading) {
      // Banner and the loader's chatter that every file gets.
      if (line.find("colon") != std::string::npos || line.find("rror") != std::string::npos ||
          line.find("arning") != std::string::npos)
        seen.Messages += line + "\n";
      continue;
    }
    if (line.size() > 6 && line[4] == ':' && section == sEeprom) {
      std::istringstream bytes(line.substr(5));
      std::string byte;
      for (int i = 0; i < 16 && bytes >> byte; ++i) seen.Eeprom.push_back(byte);
      if (seen.Eeprom.size() == 128) section = sProgram;
      continue;
    }
    if (section == sProgram && line.starts_with("$"))
      seen.Config = line;
    else if (section == sProgram)
      seen.Program += line + "\n";
  }
  return seen;
}

struct TGpsimCase {
  std::string Name;
  std::size_t DeBytes;   // of the old image in the DE section: 48, some, none
  bool OddRegionRecord;  // its last region record cut to an odd length by hand
  bool PastedHeading;    // a heading pasted before the region, as by hand
};

void PrintTo(const TGpsimCase& row, std::ostream* out) { *out << row.Name; }

class GpsimPeer : public ::testing::TestWithParam<TGpsimCase> {};

TEST_P(GpsimPeer, LoadsThePatchedFileWithTheNewEepromAndTheRestAsItWas) {
  if (!FindOnPath("gpasm") || !FindOnPath("gpsim"))
    GTEST_SKIP() << "gputils (gpasm) and gpsim are not installed";
  const auto& row = GetParam();
  testing::TScratchFolder folder;
  const auto oldImage = BuildEepromImage(test::OldSettings());
  testing::WriteFileBytes(folder / "timer.asm", Program(oldImage, row.DeBytes));
  const auto assembled = RunCommand(
      *FindOnPath("gpasm"),
      TCommandRun{{"-o", (folder / "timer.hex").string(), "timer.asm"}, {}, folder.Path()});
  ASSERT_EQ(assembled.ExitStatus, 0) << assembled.Out << assembled.Err;
  auto original = testing::ReadFileBytes(folder / "timer.hex");
  if (row.OddRegionRecord) {
    // The last region record without its last pad byte: a record of odd length.
    auto file = ReadHexFile(original);
    for (std::size_t i = file.Lines().size(); i-- > 0;) {
      const auto line = file.Lines()[i];
      if (!line.Record || !TouchesEepromRegion(*line.Record)) continue;
      std::vector<std::uint8_t> data(line.Record->Data.begin(), line.Record->Data.end());
      data.pop_back();
      const auto cut = RecordLine(rtData, line.Record->Offset, data, lcUpper);
      original.replace(original.find(line.Text), line.Text.size(), cut);
      break;
    }
    testing::WriteFileBytes(folder / "timer.hex", original);
  }
  if (row.PastedHeading) {
    original.insert(original.find(":10420000"), "Pasted heading\n");
    testing::WriteFileBytes(folder / "pasted.hex", original);
  }

  const auto newImage = BuildEepromImage(test::NewSettings());
  // As the window writes it: lines that are no records left out.
  const auto patch = PatchFirmware(ReadHexFile(original), newImage, tlDrop);
  testing::WriteFileBytes(folder / "patched.hex", patch.Text());

  const auto before = Simulate(folder / "timer.hex", folder);
  const auto after = Simulate(folder / "patched.hex", folder);
  EXPECT_EQ(after.Messages, "");
  if (row.PastedHeading) {
    EXPECT_NE(Simulate(folder / "pasted.hex", folder).Messages, "") << "gpsim took the heading";
  }
  ASSERT_EQ(after.Eeprom.size(), 128u);
  ASSERT_EQ(before.Eeprom.size(), 128u);
  for (std::size_t a = 0; a < 128; ++a) {
    auto text = ToHexText(a < EepromSize ? newImage[a] : 0, 2);
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (a < EepromSize)
      EXPECT_EQ(after.Eeprom[a], text) << "EEPROM byte " << a;
    else
      EXPECT_EQ(after.Eeprom[a], before.Eeprom[a]) << "EEPROM byte " << a;
  }
  // The bytes of the second DE section are still there, past the timer's.
  EXPECT_NE(std::find(after.Eeprom.begin() + EepromSize, after.Eeprom.end(), "5a"),
            after.Eeprom.end());
  EXPECT_EQ(after.Program, before.Program);
  EXPECT_NE(after.Program.find("retlw\t0x12"), std::string::npos) << after.Program;
  EXPECT_EQ(after.Config, before.Config);
  EXPECT_FALSE(after.Config.empty());
}

INSTANTIATE_TEST_SUITE_P(Programs, GpsimPeer,
                         ::testing::Values(TGpsimCase{"FullDeSection", 48, false, false},
                                           TGpsimCase{"PartialDeSection", 21, false, false},
                                           TGpsimCase{"NoDeSection", 0, false, false},
                                           TGpsimCase{"PartialWithAnOddRecord", 21, true, false},
                                           TGpsimCase{"FullWithAPastedHeading", 48, false, true}),
                         testing::CaseName);

}  // namespace
}  // namespace weektimer
