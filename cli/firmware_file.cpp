#include "cli/firmware_file.h"

#include <filesystem>
#include <system_error>

#include "cli/io.h"
#include "firmware/hex_reader.h"

namespace weektimer {

std::string ReadFirmwareInput(const std::string& name) {
  if (name != "-") {
    std::error_code error;
    const auto path = FileName(name);
    if (std::filesystem::is_regular_file(path, error)) {
      const auto size = std::filesystem::file_size(path, error);
      if (!error && size > MaxFirmwareSize)
        throw TCliError(esFileError, InputName(name) + ": " + FirmwareTooLargeReason(size));
    }
  }
  // A file that grew since, or an input without a size, is refused as it
  // passes the limit.
  return ReadInput(name, {.MaxSize = MaxFirmwareSize,
                          .TooLarge = FirmwareTooLargeReason(std::nullopt),
                          .MaxLineLength = MaxHexLineLength});
}

TCliError FirmwareFileError(const std::string& source, const THexReadError& error) {
  return {esFileError, source + ":" + std::to_string(error.Line) + ": " + error.what()};
}

}  // namespace weektimer
