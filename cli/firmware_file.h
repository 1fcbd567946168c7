// What decode and patch share: opening a firmware file, and its errors as
// "FILE:LINE: reason".
#pragma once

#include <memory>
#include <string>

#include "cli/cli_error.h"
#include "cli/io.h"
#include "firmware/hex_file.h"
#include "firmware/patch_input.h"

namespace weektimer {

// What a firmware file read whole may hold: no line longer than the reader
// takes, so that an endless one (/dev/zero) is not read on.
TInputLimits FirmwareInputLimits();

// How a reader goes over a firmware input.
enum TInputPasses {
  ipOne,  // once from start to end, perhaps with a look at it all afterwards: decode
  ipTwo,  // twice, and its size known before: patch
};

// The firmware file `name` as decode and patch read it: a file a window at a
// time, never held whole. Standard input ("-"), a pipe or a device cannot be
// read twice: for one pass it is read as far as the reader has come and
// kept, with its size known only at its end (UnknownSize before); for two
// it is read whole first, within FirmwareInputLimits. Throws TCliError
// (esFileError) naming the file and the reason.
std::unique_ptr<TPatchInput> OpenFirmwareInput(const std::string& name, TInputPasses passes);

// The error for a file the reader refused: "SOURCE:LINE: reason".
TCliError FirmwareFileError(const std::string& source, const THexReadError& error);

// The error for an input that could not be read: "SOURCE: reason".
TCliError FirmwareFileError(const std::string& source, const TInputError& error);

}  // namespace weektimer
