/*
 * Resolves timer settings from the command line and writes them in the chosen form to a file or
 * standard output. The whole text is built before WriteOutput is called, so settings that are
 * refused leave an existing output file as it was.
 */
#include "cli/encode.h"

#include <CLI/CLI.hpp>
#include <memory>

#include "cli/io.h"
#include "cli/messages.h"
#include "cli/setting_options.h"
#include "cli/settings_json.h"
#include "code_output/code_text.h"
#include "code_output/summary.h"

namespace weektimer {

namespace {

std::string Encode(const TTimerSettings& settings, const std::string& format) {
  if (format == "summary") return SummaryText(ValueTexts(settings)) + "\n";
  if (format == "image") return ImageText(BuildEepromImage(settings)) + "\n";
  if (format == "json") return SettingsJson(settings);
  // Any other format name ends here too; the option's check admits just "code" besides the three
  // above.
  return CodeText(MakeCode(BuildEepromImage(settings)));
}

}  // namespace

void RunEncode(const TEncodeOptions& options) {
  WriteOutput(options.Output, Encode(ResolveSettings(options.Settings), options.Format));
}

void AddEncodeCommand(CLI::App& app) {
  // Held by the callback as well, so the options outlive this function until parsing runs it.
  auto options = std::make_shared<TEncodeOptions>();
  auto* command = app.add_subcommand("encode", EncodeHelp);
  AddSettingOptions(*command, options->Settings);
  command->add_option("-f,--format", options->Format, EncodeFormatHelp)
      ->check(CLI::IsMember({"code", "summary", "image", "json"}));
  command->add_option("-o,--output", options->Output, EncodeOutputHelp)
      ->type_name("FILE")
      ->check(FileNameGiven());
  command->callback([options] { RunEncode(*options); });
}

}  // namespace weektimer
