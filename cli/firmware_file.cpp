#include "cli/firmware_file.h"

#include "cli/cli_error.h"
#include "firmware/hex_reader.h"

namespace weektimer {

TInputLimits FirmwareInputLimits() { return {.MaxLineLength = MaxHexLineLength}; }

THexFile ReadFirmwareFile(std::string_view text, const std::string& source) {
  try {
    return ReadHexFile(text);
  } catch (const THexReadError& error) {
    throw TCliError(esFileError, source + ":" + std::to_string(error.Line) + ": " + error.what());
  }
}

}  // namespace weektimer
