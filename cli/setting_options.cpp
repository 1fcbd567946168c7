#include "cli/setting_options.h"

#include "cli/io.h"
#include "cli/setting_values.h"
#include "cli/settings_json.h"

namespace weektimer {

TTimerSettings ResolveSettings(const TSettingOptions& options) {
  TTimerSettings settings;
  if (!options.SettingsFile.empty()) {
    const auto tooLarge = [](std::optional<std::uint64_t>) -> std::string {
      return "larger than 1 MiB, too large for a settings file";
    };
    ApplySettingsJson(ReadInput(options.SettingsFile, {.MaxSize = MaxSettingsFileSize}, tooLarge),
                      InputName(options.SettingsFile), settings);
  }
  for (const auto& interval : options.Intervals) ApplyIntervalOption(interval, settings);
  for (const auto& start : options.Starts) ApplyStartOption(start, settings);
  for (const auto& correction : options.Corrections)
    settings.Correction.CorrectionSteps = ParseCorrection(correction, "correction");
  return settings;
}

}  // namespace weektimer
