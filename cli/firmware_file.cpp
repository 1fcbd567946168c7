#include "cli/firmware_file.h"

#include <filesystem>
#include <system_error>

#include "firmware/hex_reader.h"

namespace weektimer {

namespace {

// Standard input, a pipe or a device.
bool ReadOnce(const std::string& name) {
  std::error_code error;
  const auto status = std::filesystem::status(FileName(name), error);
  return name == "-" ||
         (!error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
          !std::filesystem::is_directory(status));
}

}  // namespace

TInputLimits FirmwareInputLimits() { return {.MaxLineLength = MaxHexLineLength}; }

std::unique_ptr<TPatchInput> OpenFirmwareInput(const std::string& name, TInputPasses passes) {
  if (ReadOnce(name)) {
    if (passes == ipOne) {
      auto stream = std::make_shared<TInputStream>(name);
      return std::make_unique<TStreamInput>(
          [stream](char* buffer, std::size_t size) { return stream->ReadSome(buffer, size); });
    }
    return std::make_unique<TTextInput>(ReadInput(name, FirmwareInputLimits()));
  }
  try {
    return std::make_unique<TFileInput>(FileName(name));
  } catch (const TInputError& failure) {
    throw FirmwareFileError(InputName(name), failure);
  }
}

TCliError FirmwareFileError(const std::string& source, const THexReadError& error) {
  return {esFileError, source + ":" + std::to_string(error.Line) + ": " + error.what()};
}

TCliError FirmwareFileError(const std::string& source, const TInputError& error) {
  return {esFileError, source + ": " + error.what()};
}

}  // namespace weektimer
