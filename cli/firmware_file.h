// What decode and patch share: reading a firmware file, and its errors as
// "FILE:LINE: reason".
#pragma once

#include <string>

#include "cli/cli_error.h"
#include "firmware/file_refusal.h"
#include "firmware/hex_file.h"

namespace weektimer {

// The whole of firmware file `name`, or of standard input for "-", read
// once and closed before anything is written. A file larger than
// MaxFirmwareSize is refused before it is read, an input without a size
// (a pipe, a device) as soon as it passes it; reading stops at a line longer
// than the reader takes, so that an endless one (/dev/zero) is not read on.
// Throws TCliError (esFileError) naming the file and the reason.
std::string ReadFirmwareInput(const std::string& name);

// The error for a file the reader refused: "SOURCE:LINE: reason".
TCliError FirmwareFileError(const std::string& source, const THexReadError& error);

// The error for a file refused as a whole: "SOURCE is empty".
TCliError FirmwareFileError(const std::string& source, const TFileRefusalError& error);

}  // namespace weektimer
