// The setting options shared by the subcommands that take settings: an
// optional settings file, then -i, -s and -c on top of it.
#pragma once

#include <string>
#include <vector>

#include "settings/eeprom_image.h"

namespace CLI {
class App;
class Validator;
}  // namespace CLI

namespace weektimer {

struct TSettingOptions {
  std::string SettingsFile;  // empty: none; "-": standard input
  std::vector<std::string> Intervals;
  std::vector<std::string> Starts;
  std::vector<std::string> Corrections;
};

// The defaults, then the file, then the options in the order given (later
// ones win). Throws TCliError.
TTimerSettings ResolveSettings(const TSettingOptions& options);

// Refuses an empty file name, on every option and argument that names a
// file: "" would otherwise read as no file at all.
const CLI::Validator& FileNameGiven();

// The settings-file positional and -i, -s, -c, into `options`.
void AddSettingOptions(CLI::App& command, TSettingOptions& options);

}  // namespace weektimer
