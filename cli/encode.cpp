/*
 * Resolves the settings, renders them in the chosen format and writes the result to the named
 * output or standard output.
 */
#include "cli/encode.h"

#include "cli/io.h"
#include "cli/setting_options.h"
#include "cli/settings_json.h"
#include "code_output/code_text.h"
#include "code_output/summary.h"

namespace weektimer {

namespace {

// A format not matched here, "code" among them, gives the code text.
std::string Encode(const TTimerSettings& settings, const std::string& format) {
  if (format == "summary") return SummaryText(ValueTexts(settings)) + "\n";
  if (format == "image") return ImageText(BuildEepromImage(settings)) + "\n";
  if (format == "json") return SettingsJson(settings);
  return CodeText(MakeCode(BuildEepromImage(settings)));
}

}  // namespace

void RunEncode(const TEncodeOptions& options) {
  // Settings that fail to resolve throw before WriteOutput is entered.
  WriteOutput(options.Output, Encode(ResolveSettings(options.Settings), options.Format));
}

}  // namespace weektimer
