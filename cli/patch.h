#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/setting_options.h"

namespace CLI {
class App;
}  // namespace CLI

namespace weektimer {

struct TEepromRegion;

struct TPatchOptions {
  std::string Firmware;
  TSettingOptions Settings;
  std::optional<std::string> Output;
  bool DryRun = false;
  bool DropTextLines = false;
};

// `weektimer patch FIRMWARE [SETTINGS] [SETTING OPTIONS] -o OUT | --dry-run`:
// the firmware with its EEPROM region set to the settings.
void RunPatch(const TPatchOptions& options);

// One line per item whose value differs, "interval 1 on time: 00:00 -> 07:30",
// in the order of the settings, then the pad bytes that are not 0x00.
std::vector<std::string> RegionChanges(const TEepromRegion& before, const TEepromRegion& after);

// Adds `patch` and its options to the command line, to run RunPatch.
void AddPatchCommand(CLI::App& app);

}  // namespace weektimer
