#pragma once

#include <optional>
#include <string>

#include "cli/setting_options.h"

namespace CLI {
class App;
}  // namespace CLI

namespace weektimer {

struct TEncodeOptions {
  TSettingOptions Settings;
  std::string Format = "code";  // code, summary, image or json
  std::optional<std::string> Output;
};

// `weektimer encode`: settings in, the code text (or another form) out.
void RunEncode(const TEncodeOptions& options);

// Adds `encode` and its options to the command line, to run RunEncode.
void AddEncodeCommand(CLI::App& app);

}  // namespace weektimer
