/*
 * Reads firmware input within the HEX size and line limits, and turns the reader's two kinds of
 * refusal into TCliError values with status esFileError, which the caller throws.
 */
#include "cli/firmware_file.h"

#include "cli/io.h"
#include "cli/messages.h"
#include "firmware/hex_reader.h"

namespace weektimer {

std::string ReadFirmwareInput(const std::string& name) {
  return ReadInput(name, {MaxFirmwareSize, MaxHexLineLength}, FirmwareTooLargeMessage);
}

TCliError FirmwareFileError(const std::string& source, const THexReadError& error) {
  return {esFileError, source + ":" + std::to_string(error.Line) + ": " + HexErrorMessage(error)};
}

TCliError FirmwareFileError(const std::string& source, const TFileRefusalError& error) {
  return {esFileError, FileRefusalMessage(error.Refusal, source)};
}

}  // namespace weektimer
