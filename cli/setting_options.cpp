/*
 * Turns the command line's setting arguments into one TTimerSettings. AddSettingOptions binds them
 * to a TSettingOptions, which must outlive the parse that fills it with plain texts.
 * ResolveSettings interprets those texts afterwards, so a wrong time or day is refused there and
 * not during the parse.
 */
#include "cli/setting_options.h"

#include <CLI/CLI.hpp>

#include "cli/io.h"
#include "cli/messages.h"
#include "cli/setting_values.h"
#include "cli/settings_json.h"

namespace weektimer {

TTimerSettings ResolveSettings(const TSettingOptions& options) {
  TTimerSettings settings;
  if (!options.SettingsFile.empty()) {
    ApplySettingsJson(ReadInput(options.SettingsFile, {.MaxSize = MaxSettingsFileSize},
                                SettingsFileTooLargeMessage),
                      InputName(options.SettingsFile), settings);
  }
  for (const auto& interval : options.Intervals) ApplyIntervalOption(interval, settings);
  for (const auto& start : options.Starts) ApplyStartOption(start, settings);
  // Each correction is parsed, not just the last, so a wrong one is refused even where a later one
  // would replace it.
  for (const auto& correction : options.Corrections)
    settings.Correction.CorrectionSteps = ParseCorrection(correction, CorrectionItem);
  return settings;
}

const CLI::Validator& FileNameGiven() {
  // To CLI11 an empty result means that the value passes; other text is the error.
  static const CLI::Validator validator(
      [](const std::string& name) { return name.empty() ? EmptyFileName : std::string(); }, "");
  return validator;
}

void AddSettingOptions(CLI::App& command, TSettingOptions& options) {
  command.add_option("settings", options.SettingsFile, SettingsFileHelp)->check(FileNameGiven());
  // A vector option would otherwise take the values after its own too: in "-i 1=07:30-08:15
  // my.json" it would swallow the file name.
  command.add_option("-i,--interval", options.Intervals, IntervalOptionHelp)
      ->type_name("N=ON-OFF[@DAYS]")
      ->allow_extra_args(false);
  command.add_option("-s,--start", options.Starts, StartOptionHelp)
      ->type_name("HH:MM[@DAY]")
      ->allow_extra_args(false);
  command.add_option("-c,--correction", options.Corrections, CorrectionOptionHelp)
      ->type_name("N")
      ->allow_extra_args(false);
}

}  // namespace weektimer
