#include "cli/firmware_file.h"

#include "cli/cli_error.h"
#include "cli/setting_values.h"
#include "firmware/hex_reader.h"
#include "settings/hex_text.h"

namespace weektimer {

TInputLimits FirmwareInputLimits() { return {.MaxLineLength = MaxHexLineLength}; }

THexFile ReadFirmwareFile(std::string_view text, const std::string& source) {
  try {
    return ReadHexFile(text);
  } catch (const THexReadError& error) {
    throw TCliError(esFileError, source + ":" + std::to_string(error.Line) + ": " + error.what());
  }
}

namespace {

std::string DayName(unsigned day) {
  std::string name(DayKeys.at(day));
  name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name;
}

}  // namespace

std::string DaysText(unsigned dayMask) {
  std::string text;
  for (unsigned day = 0; day < DaysPerWeek; ++day)
    if (dayMask >> day & 1) text += (text.empty() ? "" : " ") + DayName(day);
  return text.empty() ? "none" : text;
}

std::string ItemValueText(TEepromItemKind kind, std::optional<unsigned> value) {
  if (!value) return "missing";
  const unsigned v = *value;
  const bool usable = ItemValueUsable(kind, v);
  switch (kind) {
    case ikOnTime:
    case ikOffTime:
    case ikStartTime:
      return usable ? ClockTimeText(v / 60, v % 60) : "0x" + ToHexText(v, 4) + ", not a time";
    case ikDays:
      return usable ? DaysText(v) : "0x" + ToHexText(v, 2) + ", not a day mask";
    case ikStartWeekday:
      return usable ? DayName(v) : "0x" + ToHexText(v, 2) + ", not a weekday";
    case ikCorrection:
      return usable ? std::to_string(static_cast<int>(CorrectionWord({}) - v)) + " steps (" +
                          ToHexText(v, 4) + ")"
                    : "word 0x" + ToHexText(v, 4) + ", out of range";
    case ikFiller:
      return ToHexText(v >> 16 & 0xFF, 2) + " " + ToHexText(v >> 8 & 0xFF, 2) + " " +
             ToHexText(v & 0xFF, 2);
  }
  return {};
}

}  // namespace weektimer
