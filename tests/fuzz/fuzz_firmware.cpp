// libFuzzer target: the HEX reader, decode, and patch on any input.
//
// Besides not crashing, a decode read in small pieces must say what the
// whole file's line table says; a file the reader accepts must patch into a file that
// it accepts again, that holds only records without blanks around them,
// whose region holds the image and whose other bytes are the input's; read in
// small pieces and in parts, into the same bytes; and the plan must count
// what the patch did.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_error.h"
#include "cli/decode.h"
#include "code_output/code_text.h"
#include "firmware/eeprom_region.h"
#include "firmware/firmware_decode.h"
#include "firmware/firmware_patch.h"
#include "firmware/hex_reader.h"
#include "tests/firmware/outside_region.h"

namespace {

using namespace weektimer;

const TEepromImage& SomeImage() {
  static const TEepromImage image = [] {
    TTimerSettings settings;
    settings.Intervals[0] = {7, 30, 8, 15, {true, true, true, true, true, false, false}};
    settings.Start = {6, 0, 6};
    settings.Correction = {-42};
    return BuildEepromImage(settings);
  }();
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const char* format : {"table", "json"}) {
    std::ostringstream messages;
    try {
      TMemoryInput whole(text);
      DecodeFirmware(whole, "input", format, messages);
    } catch (const TCliError&) {
    }
  }

  THexFile file;
  try {
    file = ReadHexFile(text);
  } catch (const THexReadError&) {
    return 0;
  }
  TMemoryInput pieces(text);
  const auto decode = DecodeFirmwareFile(pieces, HeadingWindows1251(), 7);
  const auto region = DecodeEepromRegion(ReadEepromRegion(file));
  if (decode.Region.Settings != region.Settings ||
      decode.Region.Findings.size() != region.Findings.size())
    std::abort();
  std::vector<std::size_t> marked;
  for (const auto& line : file.TextLines())
    if (line.Index != 0 || file.Line(0).Text != HeadingWindows1251()) marked.push_back(line.Number);
  for (const auto& line : file.BlankedLines()) marked.push_back(line.Number);
  std::sort(marked.begin(), marked.end());
  std::vector<std::size_t> warned;
  for (const auto& line : decode.Lines) warned.push_back(line.Line);
  if (warned != marked) std::abort();

  const auto patch = PatchFirmware(file, SomeImage(), tlDrop);
  // Read in small pieces and in parts at once, the same bytes come out.
  TMemoryInput input(text);
  const auto plan = PlanFirmwarePatch(input, SomeImage(), tlDrop, 7, 0);
  std::string parted;
  WriteFirmwarePatch(
      plan, input, [&parted](std::string_view piece) { parted += piece; }, 7);
  if (parted != patch.Text) std::abort();
  const auto counted = PlanFirmwarePatch(file, SomeImage());
  if (counted.RewrittenLines != patch.RewrittenLines ||
      counted.AddedRecords != patch.AddedRecords || counted.TextLines != patch.TextLines)
    std::abort();
  try {
    const auto patched = ReadHexFile(patch.Text);
    if (!patched.TextLines().empty() || !patched.BlankedLines().empty()) std::abort();
    if (ReadEepromRegion(patched) != ImageRegion(SomeImage())) std::abort();
    if (test::BytesOutsideRegion(patched) != test::BytesOutsideRegion(file)) std::abort();
  } catch (const THexReadError&) {
    std::abort();  // the patch wrote a file the reader refuses
  }
  return 0;
}
