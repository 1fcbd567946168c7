/*
 * Turns the region's bytes into timer settings and a list of findings. DecodeEepromRegion walks
 * EepromLayout, gets each item's value from ItemValue, and either stores it through SetItem or
 * reports it in RangeText's words. A second pass checks the pad bytes, and the findings of both
 * are then sorted by address. Errors in an item withhold the settings as a whole; warnings leave
 * them available.
 */
#include "firmware/eeprom_decode.h"

#include <algorithm>
#include <bit>

#include "firmware/eeprom_items.h"
#include "settings/hex_text.h"
#include "settings/setting_text.h"

namespace weektimer {

namespace {

std::string ValueText(unsigned value, unsigned bytes) {
  return "0x" + ToHexText(value, static_cast<int>(2 * bytes));
}

// What is wrong with a value outside the item's range.
std::string RangeText(const TEepromItem& item) {
  const unsigned max = item.MaxValue;
  switch (item.Kind) {
    case ikOnTime:
    case ikOffTime:
    case ikStartTime:
      return "above " + std::to_string(max) + " minutes (" + ClockTimeText(max / 60, max % 60) +
             ")";
    case ikDays:
      // For a maximum of 0x7F bit_width gives 7, the index of the first bit above the mask, which
      // a one-byte value over the maximum has set.
      return "above " + ValueText(max, item.Size) + " (bit " + std::to_string(std::bit_width(max)) +
             " set)";
    case ikStartWeekday:
      return "above " + std::to_string(max) + " (" + LongDayName(max) + ")";
    case ikCorrection: {
      auto steps = [](unsigned word) { return std::to_string(CorrectionStepsOfWord(word)); };
      return "out of range " + ValueText(item.MinValue, item.Size) + ".." +
             ValueText(max, item.Size) + " (" + steps(item.MinValue) + ".." + steps(max) +
             " steps)";
    }
    // Fillers never get here: DecodeEepromRegion handles them before it tests for a usable value.
    case ikFiller:
      break;
  }
  return {};
}

// Checks nothing itself, so the value must have passed ItemValueUsable. Minute counts split into
// hour and minute: 1439 gives 23 and 59.
void SetItem(TTimerSettings& settings, const TEepromItem& item, unsigned value) {
  // Interval counts from 1. An item without one gets index 0, which keeps the reference valid; the
  // start and correction cases don't touch it.
  auto& interval =
      settings.Intervals[static_cast<std::size_t>(item.Interval > 0 ? item.Interval - 1 : 0)];
  switch (item.Kind) {
    case ikOnTime:
      interval.OnHour = value / 60;
      interval.OnMinute = value % 60;
      break;
    case ikOffTime:
      interval.OffHour = value / 60;
      interval.OffMinute = value % 60;
      break;
    case ikDays:
      // Bit 0 is day 0: a mask of 0x05 sets days 0 and 2 and clears the others.
      for (std::size_t day = 0; day < DaysPerWeek; ++day)
        interval.Days[day] = (value >> day & 1) != 0;
      break;
    case ikStartTime:
      settings.Start.StartHour = value / 60;
      settings.Start.StartMinute = value % 60;
      break;
    case ikStartWeekday:
      settings.Start.StartWeekday = value;
      break;
    case ikCorrection:
      settings.Correction.CorrectionSteps = CorrectionStepsOfWord(value);
      break;
    case ikFiller:
      break;
  }
}

}  // namespace

TEepromDecode DecodeEepromRegion(const TEepromRegion& region) {
  TEepromDecode decode;
  // Returning here gives one finding for the whole region instead of one for each item.
  if (region.Empty()) {
    decode.Findings.push_back({fsError, fkNoRegion, EepromHexBase,
                               "the file holds no byte of the EEPROM region 0x4200..0x425F"});
    return decode;
  }
  auto report = [&decode](TFindingSeverity severity, TFindingKind kind, unsigned eepromAddress,
                          std::string message, const TEepromItem& item, unsigned value) {
    decode.Findings.push_back(
        {severity, kind, EepromHexAddress(eepromAddress), std::move(message), item, value});
  };

  bool failed = false;
  TTimerSettings settings;
  for (const auto& item : EepromLayout) {
    const auto value = ItemValue(region, item);
    // ItemValue gives nothing only when a byte of the item is missing, so the search below stops
    // within the item.
    if (!value) {
      // Named once, at its first missing byte.
      unsigned missing = item.Address;
      while (region.EepromByte(missing)) ++missing;
      report(fsError, fkMissingByte, missing, item.Name() + ": the file holds no byte here", item,
             0);
      failed = true;
      continue;
    }
    // A missing filler byte has already counted as an error above. A wrong one is a warning at its
    // own address and leaves `failed` alone.
    if (item.Kind == ikFiller) {
      for (unsigned i = 0; i < item.Size; ++i)
        if (const unsigned byte = *region.EepromByte(item.Address + i); byte != 0xFF)
          report(fsWarning, fkFillerByte, item.Address + i,
                 "filler byte " + ValueText(byte, 1) + ", expected 0xFF", item, byte);
    } else if (!ItemValueUsable(item, *value)) {
      report(fsError, fkUnusableValue, item.Address,
             item.Name() + " " + ValueText(*value, item.Size) + " is " + RangeText(item), item,
             *value);
      failed = true;
    } else {
      SetItem(settings, item, *value);
    }
  }
  for (unsigned a = 0; a < EepromSize; ++a) {
    const auto& pad = region.PadByte(a);
    const auto address = EepromHexAddress(a) + 1;
    // A pad byte missing beside a missing EEPROM byte says nothing more.
    if (!pad && region.EepromByte(a))
      decode.Findings.push_back(
          {fsWarning, fkMissingPad, address, "pad byte: the file holds no byte here"});
    else if (pad && *pad != 0)
      decode.Findings.push_back({fsWarning, fkPadByte, address,
                                 "pad byte " + ValueText(*pad, 1) + ", expected 0x00", std::nullopt,
                                 *pad});
  }
  // Pad findings were added after those of the items; sorting puts them in between.
  std::stable_sort(decode.Findings.begin(), decode.Findings.end(),
                   [](const auto& a, const auto& b) { return a.Address < b.Address; });
  // After a failed item the settings are only partly filled, so they are dropped.
  if (!failed) decode.Settings = settings;
  return decode;
}

}  // namespace weektimer
