// libFuzzer target: the HEX reader, decode, and patch on any input.
//
// Besides not crashing, a file the reader accepts must patch into a file
// that it accepts again, that holds only records without blanks around them,
// whose region holds the image and whose other bytes are the input's, and
// that a second patch with the same image leaves as it is.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "cli/cli_error.h"
#include "cli/decode.h"
#include "code_output/code_text.h"
#include "firmware/eeprom_region.h"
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
      DecodeFirmware(text, "input", format, messages);
    } catch (const TCliError&) {
    }
  }

  THexFile file;
  TFirmwarePatch patch;
  try {
    file = ReadHexFile(text);
    patch = PatchFirmware(file, SomeImage(), tlDrop);
  } catch (const THexReadError&) {
    return 0;
  } catch (const TFileRefusalError&) {
    return 0;
  }
  try {
    const auto written = patch.Text();
    const auto patched = ReadHexFile(written);
    if (std::any_of(patched.Lines().begin(), patched.Lines().end(),
                    [](const THexLine& line) { return line.IsText() || line.HasBlanksAround(); }))
      std::abort();
    if (ReadEepromRegion(patched) != ImageRegion(SomeImage())) std::abort();
    if (test::BytesOutsideRegion(patched) != test::BytesOutsideRegion(file)) std::abort();
    const auto again = PatchFirmware(patched, SomeImage());
    if (!again.RegionUnchanged() || again.Text() != written) std::abort();
  } catch (const THexReadError&) {
    std::abort();  // the patch wrote a file the reader refuses
  } catch (const TFileRefusalError&) {
    std::abort();
  }
  return 0;
}
