// What decode and patch share: reading a firmware file with its errors as
// "FILE:LINE: reason".
#pragma once

#include <string>
#include <string_view>

#include "cli/io.h"
#include "firmware/hex_file.h"

namespace weektimer {

// What a firmware file read for decode or patch may hold: no line longer
// than the reader takes, so that an endless one (/dev/zero) is not read on.
TInputLimits FirmwareInputLimits();

// The HEX file in `text`; a refused file throws TCliError (esFileError) with
// "SOURCE:LINE: reason".
THexFile ReadFirmwareFile(std::string_view text, const std::string& source);

}  // namespace weektimer
