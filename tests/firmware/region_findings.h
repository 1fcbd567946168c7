// Faults in the EEPROM region, one byte each, with what decode finds and
// the command line's words for it.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "firmware/eeprom_decode.h"
#include "settings/eeprom_image.h"

namespace weektimer::test {

// A sound set of settings with values at both ends of their ranges.
inline TTimerSettings SomeSettings() {
  // Changing these values changes the messages FindingCases() expects. Interval 3 is left unset,
  // and its on time must keep a zero low byte to read 0x0600 once the high byte becomes 0x06.
  TTimerSettings settings;
  settings.Intervals[0] = {7, 30, 8, 15, {true, true, true, true, true, false, false}};
  settings.Intervals[7] = {23, 59, 0, 0, {false, false, false, false, false, false, true}};
  settings.Start = {6, 5, 6};
  // The stored word is 0x8000 minus the steps, so -99 gives 0x8063, the top of the range; low byte
  // 0x64 is then the first value outside it.
  settings.Correction = {-99};
  return settings;
}

// The messages hold for a region built from SomeSettings(): interval 1 ends at 08:15, 495 minutes
// or 0x01EF, so a high byte of 0x05 reads as 0x05EF.
struct TFindingCase {
  std::string Name;
  // EEPROM byte n lies at 2 * n and its pad byte at 2 * n + 1: 2 * 0x05 + 1 is 0x0B, HEX address
  // 0x420B.
  unsigned Offset;                    // in the region: HEX address - 0x4200
  std::optional<std::uint8_t> Value;  // nothing: the byte is missing
  TFindingSeverity Severity;
  std::string Message;  // the command line's words
  // For a two-byte value out of range this is its high byte's address, whichever byte was changed:
  // CorrectionWordTooHigh alters offset 0x58 but expects 0x4256. A missing byte is named at its
  // own address.
  unsigned Address;     // HEX address the finding names
};

inline void PrintTo(const TFindingCase& row, std::ostream* out) { *out << row.Name; }

inline const std::vector<TFindingCase>& FindingCases() {
  static const std::vector<TFindingCase> cases = {
      TFindingCase{"OnTimeAboveADay", 2 * 0x08, 0x06, fsError,
                   "interval 3 on time 0x0600 is above 1439 minutes (23:59)", 0x4210},
      TFindingCase{"OffTimeHighByte", 2 * 0x02, 0x05, fsError,
                   "interval 1 off time 0x05EF is above 1439 minutes (23:59)", 0x4204},
      TFindingCase{"DayMaskBit7", 2 * 0x22, 0x80, fsError,
                   "interval 3 days 0x80 is above 0x7F (bit 7 set)", 0x4244},
      TFindingCase{"StartWeekday7", 2 * 0x28, 0x07, fsError,
                   "start weekday 0x07 is above 6 (Sunday)", 0x4250},
      TFindingCase{"StartTime", 2 * 0x29, 0x06, fsError,
                   "start time 0x066D is above 1439 minutes (23:59)", 0x4252},
      TFindingCase{"CorrectionWordTooHigh", 2 * 0x2C, 0x64, fsError,
                   "correction word 0x8064 is out of range 0x7C19..0x8063 (999..-99 steps)",
                   0x4256},
      TFindingCase{"CorrectionWordTooLow", 2 * 0x2B, 0x7B, fsError,
                   "correction word 0x7B63 is out of range 0x7C19..0x8063 (999..-99 steps)",
                   0x4256},
      TFindingCase{"MissingOnTimeLowByte", 2 * 0x09, std::nullopt, fsError,
                   "interval 3 on time: the file holds no byte here", 0x4212},
      TFindingCase{"MissingWeekday", 2 * 0x28, std::nullopt, fsError,
                   "start weekday: the file holds no byte here", 0x4250},
      TFindingCase{"MissingFiller", 2 * 0x2F, std::nullopt, fsError,
                   "filler: the file holds no byte here", 0x425E},
      TFindingCase{"OddFiller", 2 * 0x2E, 0x00, fsWarning, "filler byte 0x00, expected 0xFF",
                   0x425C},
      TFindingCase{"OddPadByte", 2 * 0x05 + 1, 0x12, fsWarning, "pad byte 0x12, expected 0x00",
                   0x420B},
      TFindingCase{"MissingPadByte", 2 * 0x2F + 1, std::nullopt, fsWarning,
                   "pad byte: the file holds no byte here", 0x425F}};
  return cases;
}

}  // namespace weektimer::test
