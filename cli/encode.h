#pragma once

#include <optional>
#include <string>

#include "cli/setting_options.h"

namespace weektimer {

struct TEncodeOptions {
  TSettingOptions Settings;
  std::string Format = "code";  // code, summary, image or json
  std::optional<std::string> Output;
};

// `weektimer encode`: settings in, the code text (or another form) out.
void RunEncode(const TEncodeOptions& options);

}  // namespace weektimer
