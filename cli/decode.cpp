#include "cli/decode.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <memory>

#include "cli/cli_error.h"
#include "cli/firmware_file.h"
#include "cli/io.h"
#include "cli/messages.h"
#include "cli/setting_options.h"
#include "cli/settings_json.h"
#include "code_output/code_text.h"
#include "firmware/firmware_decode.h"
#include "firmware/hex_reader.h"
#include "settings/hex_text.h"
#include "settings/setting_text.h"

namespace weektimer {

namespace {

std::string StatusWords(TIntervalStatus status) {
  switch (status) {
    case stNoDays:
      return "no days";
    case stOnEqualsOff:
      return "on equals off";
    case stOnBeforeOff:
      return "within the day";
    case stOnAfterOff:
      return "over midnight";
  }
  return {};
}

std::string Padded(std::string text, std::size_t width) {
  text.resize(std::max(width, text.size()), ' ');
  return text;
}

std::string SettingsTable(const TTimerSettings& settings) {
  constexpr std::size_t DaysWidth = 29;  // "Mon Tue Wed Thu Fri Sat Sun" and two blanks
  std::string text = "Interval  On     Off    " + Padded("Days", DaysWidth) + "Status\n";
  for (int n = 0; n < IntervalCount; ++n) {
    const auto& interval = settings.Intervals[static_cast<std::size_t>(n)];
    text += Padded(std::to_string(n + 1), 10) +
            ItemValueText(LayoutItem(ikOnTime, n + 1), interval.OnTime()) + "  " +
            ItemValueText(LayoutItem(ikOffTime, n + 1), interval.OffTime()) + "  " +
            Padded(DaysText(interval.DayMask()), DaysWidth) +
            StatusWords(IntervalStatus(interval)) + "\n";
  }
  const auto& start = settings.Start;
  text += "\nStart       " +
          ItemValueText(LayoutItem(ikStartTime), MinuteOfDay(start.StartHour, start.StartMinute)) +
          " " + ItemValueText(LayoutItem(ikStartWeekday), start.StartWeekday) + "\n";
  const auto& correction = settings.Correction;
  text += "Correction  " + std::to_string(correction.CorrectionSteps) + " steps, " +
          SecondsText(CorrectionSecondsPerDay(correction)) + " seconds per day, word " +
          CorrectionText(correction) + "\n";
  return text;
}

}  // namespace

std::string DecodeFirmware(std::string_view text, const std::string& source,
                           const std::string& format, std::ostream& messages) {
  TFirmwareDecode whole;
  try {
    whole = DecodeFirmwareFile(ReadHexFile(text), HeadingWindows1251(), source);
  } catch (const THexReadError& error) {
    throw FirmwareFileError(source, error);
  } catch (const TFileRefusalError& error) {
    throw FirmwareFileError(source, error);
  }
  // Each message written whole, so that it stays one line among others.
  auto say = [&messages](const std::string& message) {
    messages << "weektimer: " + message + "\n";
  };
  for (const auto& line : whole.Lines) say("warning: " + LineWarning(source, line));
  const auto& decode = whole.Region;
  std::size_t errors = 0;
  for (const auto& finding : decode.Findings) {
    errors += finding.Severity == fsError;
    say((finding.Severity == fsWarning ? "warning: " : "") + source + ": " +
        HexAddressText(finding.Address) + ": " + FindingMessage(finding));
  }
  if (!decode.Settings)
    throw TCliError(esFileError, source + ": no settings read: " + std::to_string(errors) +
                                     (errors == 1 ? " error" : " errors") +
                                     " in the EEPROM region 0x4200..0x425F");
  return format == "json" ? SettingsJson(*decode.Settings) : SettingsTable(*decode.Settings);
}

void RunDecode(const TDecodeOptions& options) {
  const auto text = ReadFirmwareInput(options.File);
  WriteOutput(std::nullopt,
              DecodeFirmware(text, InputName(options.File), options.Format, std::cerr));
}

void AddDecodeCommand(CLI::App& app) {
  auto options = std::make_shared<TDecodeOptions>();
  auto* command = app.add_subcommand(
      "decode", "Show the settings in the EEPROM region of a firmware or saved code file");
  command
      ->add_option("file", options->File,
                   "HEX file: firmware or saved code; - reads standard input")
      ->required()
      ->check(FileNameGiven());
  command
      ->add_option("-f,--format", options->Format,
                   "Output: table (default) or json (a settings file)")
      ->check(CLI::IsMember({"table", "json"}));
  command->callback([options] { RunDecode(*options); });
}

}  // namespace weektimer
