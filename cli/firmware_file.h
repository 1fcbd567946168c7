// What decode and patch share: reading a firmware file with its errors as
// "FILE:LINE: reason".
#pragma once

#include <string>
#include <string_view>

#include "firmware/hex_file.h"

namespace weektimer {

// The HEX file in `text`; a refused file throws TCliError (esFileError) with
// "SOURCE:LINE: reason".
THexFile ReadFirmwareFile(std::string_view text, const std::string& source);

}  // namespace weektimer
