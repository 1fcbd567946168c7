#include "cli/patch.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <optional>

#include "cli/cli_error.h"
#include "cli/firmware_file.h"
#include "cli/io.h"
#include "cli/messages.h"
#include "cli/setting_options.h"
#include "firmware/eeprom_items.h"
#include "firmware/firmware_patch.h"
#include "firmware/hex_reader.h"
#include "settings/hex_text.h"

namespace weektimer {

namespace {

std::string Counted(std::size_t count, const std::string& one, const std::string& many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

void RunPatch(const TPatchOptions& options) {
  if (!options.DryRun && !options.Output)
    throw TCliError(esUsageError, "patch: give the file to write with -o OUT.hex (or --dry-run)");
  if (options.Firmware == "-" && options.Settings.SettingsFile == "-")
    throw TCliError(esUsageError,
                    "patch: the firmware and the settings cannot both be standard input");
  const auto image = BuildEepromImage(ResolveSettings(options.Settings));
  const auto source = InputName(options.Firmware);
  // Read whole and closed, then checked through, before the output is
  // touched: the output may be the input itself.
  const auto text = ReadFirmwareInput(options.Firmware);
  TFirmwarePatch patch;
  std::size_t blankLine = 0;
  try {
    const auto file = ReadHexFile(text);
    patch = PatchFirmware(file, image, options.DropTextLines ? tlDrop : tlRefuse, source);
    blankLine = file.FirstBlankLine();
  } catch (const THexReadError& error) {
    throw FirmwareFileError(source, error);
  } catch (const TFileRefusalError& error) {
    throw FirmwareFileError(source, error);
  }
  if (!options.DryRun) WriteOutput(options.Output, patch.Text());
  if (blankLine != 0)
    std::cerr << "weektimer: warning: " << LineWarning(source, {blankLine, lkBlankLine}) << "\n";
  if (patch.DroppedByteOrderMark)
    std::cerr << "weektimer: " << source << ": the UTF-8 byte-order mark of line 1 "
              << (options.DryRun ? "to leave out" : "left out") << "\n";
  if (!patch.TextLines.empty()) {
    std::string numbers;
    for (const auto number : patch.TextLines)
      numbers += (numbers.empty() ? "" : ", ") + std::to_string(number);
    std::cerr << "weektimer: " << source << ": " << Counted(patch.TextLines.size(), "line", "lines")
              << " without a record " << (options.DryRun ? "to leave out" : "left out") << " ("
              << numbers << ")\n";
  }
  const auto changes = RegionChanges(patch.OldRegion, ImageRegion(image));

  const auto lines = Counted(patch.RewrittenLines, "line", "lines");
  const auto records = Counted(patch.AddedRecords, "record", "records");
  if (options.DryRun) {
    std::string report;
    for (const auto& change : changes) report += change + "\n";
    report += changes.empty() ? "no change to the EEPROM region"
                              : Counted(changes.size(), "change", "changes");
    report += "; " + lines + " to rewrite, " + records + " to add\n";
    WriteOutput(std::nullopt, report);
    return;
  }
  const auto target = OutputName(*options.Output);
  // Missing pad bytes are no change of a value, but they are added.
  if (patch.RegionUnchanged())
    std::cerr << "weektimer: " << target << ": the EEPROM region already held these settings; "
              << lines << " rewritten, " << records << " added\n";
  else
    std::cerr << "weektimer: " << target << ": " << Counted(changes.size(), "change", "changes")
              << " to the EEPROM region; " << lines << " rewritten, " << records << " added\n";
}

void AddPatchCommand(CLI::App& app) {
  auto options = std::make_shared<TPatchOptions>();
  auto* command = app.add_subcommand(
      "patch", "Write a firmware HEX file with its EEPROM region set to the settings");
  command->add_option("firmware", options->Firmware, "Firmware HEX file; - reads standard input")
      ->required()
      ->check(FileNameGiven());
  AddSettingOptions(*command, options->Settings);
  command
      ->add_option("-o,--output", options->Output,
                   "Write the patched firmware to FILE (atomically; may be the input itself); "
                   "- writes standard output")
      ->type_name("FILE")
      ->check(FileNameGiven());
  command->add_flag("--dry-run", options->DryRun,
                    "Show what would change in the EEPROM region and write nothing");
  command->add_flag("--drop-text-lines", options->DropTextLines,
                    "Leave out lines that are not Intel HEX records (a pasted heading, a comment) "
                    "instead of refusing the file");
  command->callback([options] { RunPatch(*options); });
}

std::vector<std::string> RegionChanges(const TEepromRegion& before, const TEepromRegion& after) {
  std::vector<std::string> changes;
  for (const auto& item : EepromLayout) {
    const auto old = ItemValue(before, item);
    const auto now = ItemValue(after, item);
    if (old != now)
      changes.push_back(ItemName(item) + ": " + ItemValueText(item, old) + " -> " +
                        ItemValueText(item, now));
  }
  for (unsigned a = 0; a < EepromSize; ++a) {
    const auto& old = before.PadByte(a);
    const auto& now = after.PadByte(a);
    if (old && now && old != now)
      changes.push_back("pad byte at " + HexAddressText(EepromHexAddress(a) + 1) + ": 0x" +
                        ToHexText(*old, 2) + " -> 0x" + ToHexText(*now, 2));
  }
  return changes;
}

}  // namespace weektimer
