#pragma once

#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace weektimer {

struct TEepromRegion;

// `weektimer patch FIRMWARE [SETTINGS] [SETTING OPTIONS] -o OUT | --dry-run`:
// the firmware with its EEPROM region set to the settings.
void AddPatchCommand(CLI::App& app);

// One line per item whose value differs, "interval 1 on time: 00:00 -> 07:30",
// in the order of the settings, then the pad bytes that are not 0x00.
std::vector<std::string> RegionChanges(const TEepromRegion& before, const TEepromRegion& after);

}  // namespace weektimer
