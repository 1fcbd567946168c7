/*
 * Turns the HEX text of a firmware into a settings table or settings JSON. The parsed command line
 * leads to RunDecode, which reads the input and hands it to DecodeFirmware; that sends line
 * warnings, then region findings, to the message stream and returns text only if settings came
 * out. Output starts after that return, so a refused file leaves standard output untouched.
 */
#include "cli/decode.h"

#include <CLI/CLI.hpp>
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

namespace weektimer {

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
    messages << ProgramPrefix + message + "\n";
  };
  for (const auto& line : whole.Lines) say(WarningPrefix + LineWarning(source, line));
  const auto& decode = whole.Region;
  std::size_t errors = 0;
  for (const auto& finding : decode.Findings) {
    // The comparison adds 1 or 0, so errors alone are counted while findings of either sort are
    // printed.
    errors += finding.Severity == fsError;
    say(RegionFindingLine(source, finding));
  }
  // The findings are already out by now, so the exception needs to carry just their error count.
  if (!decode.Settings) throw TCliError(esFileError, NoSettingsReadMessage(source, errors));
  return format == "json" ? SettingsJson(*decode.Settings) : SettingsTable(*decode.Settings);
}

void RunDecode(const TDecodeOptions& options) {
  const auto text = ReadFirmwareInput(options.File);
  WriteOutput(std::nullopt,
              DecodeFirmware(text, InputName(options.File), options.Format, std::cerr));
}

void AddDecodeCommand(CLI::App& app) {
  // Shared with the callback, because the parser fills the options after this function has
  // returned.
  auto options = std::make_shared<TDecodeOptions>();
  auto* command = app.add_subcommand("decode", DecodeHelp);
  command->add_option("file", options->File, DecodeFileHelp)->required()->check(FileNameGiven());
  command->add_option("-f,--format", options->Format, DecodeFormatHelp)
      ->check(CLI::IsMember({"table", "json"}));
  command->callback([options] { RunDecode(*options); });
}

}  // namespace weektimer
