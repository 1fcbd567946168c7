#include "cli/firmware_file.h"

#include "cli/io.h"
#include "firmware/firmware_patch.h"
#include "firmware/hex_reader.h"

namespace weektimer {

std::string ReadFirmwareInput(const std::string& name) {
  return ReadInput(name, {MaxFirmwareSize, MaxHexLineLength}, FirmwareTooLargeReason);
}

TCliError FirmwareFileError(const std::string& source, const THexReadError& error) {
  return {esFileError, source + ":" + std::to_string(error.Line) + ": " + error.what()};
}

std::string LineWarning(const std::string& source, const TLineFinding& finding) {
  auto at = source + ":" + std::to_string(finding.Line) + ": ";
  switch (finding.Kind) {
    case lkTextLine:
      return at + std::string(TextLineReason) + "; patch refuses it without --drop-text-lines";
    case lkBlanksAround:
      return at + "blanks around the record; patch leaves them out";
    case lkByteOrderMark:
      return FileRefusalMessage({frByteOrderMark}, source) +
             "; patch refuses it without --drop-text-lines";
    case lkBlankLine:
      return source + ": line " + std::to_string(finding.Line) +
             " is blank: some loaders (gpsim) stop reading there";
    case lkTextAfterEnd:
      return at + "text after the end record of line " + std::to_string(finding.EndLine) +
             "; loaders read no further, and patch keeps it as it is";
  }
  return at;
}

TCliError FirmwareFileError(const std::string& source, const TFileRefusalError& error) {
  return {esFileError, FileRefusalMessage(error.Refusal, source)};
}

}  // namespace weektimer
