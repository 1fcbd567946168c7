/*
 * Puts settings into an existing firmware file. AddPatchCommand ties the options to one shared
 * struct and hands it to RunPatch, which builds the new EEPROM image, patches the firmware text in
 * memory and then writes it, or under --dry-run prints what would change. RegionChanges compares
 * the region before and after, giving the dry run its lines and both modes their count.
 */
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

namespace weektimer {

void RunPatch(const TPatchOptions& options) {
  if (!options.DryRun && !options.Output) throw TCliError(esUsageError, PatchNeedsOutput);
  // Standard input can be read through just once, so it cannot supply both the firmware and the
  // settings.
  if (options.Firmware == "-" && options.Settings.SettingsFile == "-")
    throw TCliError(esUsageError, PatchBothFromStandardInput);
  const auto image = BuildEepromImage(ResolveSettings(options.Settings));
  const auto source = InputName(options.Firmware);
  // Read whole and closed, then checked through, before the output is
  // touched: the output may be the input itself.
  const auto text = ReadFirmwareInput(options.Firmware);
  TFirmwarePatch patch;
  // 0 stands for no blank line; the number is kept out here because `file` ends with the try
  // block.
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
  // A dry run leaves the output alone even when -o is given. The notes below go to standard error,
  // as standard output may be carrying the firmware.
  if (!options.DryRun) WriteOutput(options.Output, patch.Text());
  if (blankLine != 0)
    std::cerr << ProgramPrefix << WarningPrefix << LineWarning(source, {blankLine, lkBlankLine})
              << "\n";
  if (patch.DroppedByteOrderMark)
    std::cerr << ProgramPrefix << ByteOrderMarkDroppedNote(source, options.DryRun) << "\n";
  if (!patch.TextLines.empty())
    std::cerr << ProgramPrefix << TextLinesDroppedNote(source, patch.TextLines, options.DryRun)
              << "\n";
  const auto changes = RegionChanges(patch.OldRegion, ImageRegion(image));

  // Returning here also guards the summary below, which dereferences Output: the first check lets
  // it be empty in a dry run only.
  if (options.DryRun) {
    std::string report;
    for (const auto& change : changes) report += change + "\n";
    report += DryRunSummary(changes.size(), patch.RewrittenLines, patch.AddedRecords) + "\n";
    WriteOutput(std::nullopt, report);
    return;
  }
  // Missing pad bytes are no change of a value, but they are added.
  std::cerr << ProgramPrefix
            << PatchedSummary(OutputName(*options.Output), patch.RegionUnchanged(), changes.size(),
                              patch.RewrittenLines, patch.AddedRecords)
            << "\n";
}

void AddPatchCommand(CLI::App& app) {
  // The callback runs during parsing, after this function has returned; its copy of the pointer
  // keeps alive the fields the options are bound to.
  auto options = std::make_shared<TPatchOptions>();
  auto* command = app.add_subcommand("patch", PatchHelp);
  command->add_option("firmware", options->Firmware, PatchFirmwareHelp)
      ->required()
      ->check(FileNameGiven());
  AddSettingOptions(*command, options->Settings);
  command->add_option("-o,--output", options->Output, PatchOutputHelp)
      ->type_name("FILE")
      ->check(FileNameGiven());
  command->add_flag("--dry-run", options->DryRun, PatchDryRunHelp);
  command->add_flag("--drop-text-lines", options->DropTextLines, PatchDropTextLinesHelp);
  command->callback([options] { RunPatch(*options); });
}

// Items come first, in layout order, then pad bytes by address. An item missing on one side only
// counts as a change; one missing on both does not.
std::vector<std::string> RegionChanges(const TEepromRegion& before, const TEepromRegion& after) {
  std::vector<std::string> changes;
  for (const auto& item : EepromLayout) {
    const auto old = ItemValue(before, item);
    const auto now = ItemValue(after, item);
    if (old != now) changes.push_back(ItemChangeText(item, old, now));
  }
  for (unsigned a = 0; a < EepromSize; ++a) {
    const auto& old = before.PadByte(a);
    const auto& now = after.PadByte(a);
    // A pad byte counts only when present on both sides: 0x12 to 0x00 is listed, missing to 0x00
    // is not. It lies one above the cell's own address, hence the + 1: 0x4200 gives 0x4201.
    if (old && now && old != now)
      changes.push_back(PadChangeText(EepromHexAddress(a) + 1, *old, *now));
  }
  return changes;
}

}  // namespace weektimer
