/*
 * Turns the bytes of an EEPROM region into timer settings, with a list of findings about what is
 * missing, unusable or unexpected. The layout table drives the work: each item's value is read,
 * checked and then stored in a local settings object. A second pass looks at the pad byte beside
 * each EEPROM byte. Errors withhold the settings, while warnings are only reported.
 */
#include "firmware/eeprom_decode.h"

#include <algorithm>

#include "firmware/eeprom_items.h"

namespace weektimer {

namespace {

void SetItem(TTimerSettings& settings, const TEepromItem& item, unsigned value) {
  // Intervals count from 1 in the layout. An item without one gets slot 0 just to make the
  // reference valid; its case below does not touch it.
  auto& interval =
      settings.Intervals[static_cast<std::size_t>(item.Interval > 0 ? item.Interval - 1 : 0)];
  switch (item.Kind) {
    case ikOnTime:
      // Times are minutes since midnight: 1350 gives 22:30.
      interval.OnHour = value / 60;
      interval.OnMinute = value % 60;
      break;
    case ikOffTime:
      interval.OffHour = value / 60;
      interval.OffMinute = value % 60;
      break;
    case ikDays:
      // Bit 0 is the first day, so 0x05 sets days 0 and 2.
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
  // One finding stands for the whole region, instead of a missing byte for every item.
  if (region.Empty()) {
    decode.Findings.push_back({fsError, fkNoRegion, EepromHexBase});
    return decode;
  }
  auto report = [&decode](TFindingSeverity severity, TFindingKind kind, unsigned eepromAddress,
                          const TEepromItem& item, unsigned value) {
    decode.Findings.push_back({severity, kind, EepromHexAddress(eepromAddress), item, value});
  };

  // Set by an item that is missing or unusable. The loop still goes on, so one call reports the
  // problems of all items.
  bool failed = false;
  TTimerSettings settings;
  for (const auto& item : EepromLayout) {
    const auto value = ItemValue(region, item);
    if (!value) {
      // Named once, at its first missing byte.
      unsigned missing = item.Address;
      while (region.EepromByte(missing)) ++missing;
      report(fsError, fkMissingByte, missing, item, 0);
      failed = true;
      continue;
    }
    // Filler carries no setting, so a byte other than 0xFF is a warning and leaves `failed` alone.
    if (item.Kind == ikFiller) {
      for (unsigned i = 0; i < item.Size; ++i)
        if (const unsigned byte = *region.EepromByte(item.Address + i); byte != 0xFF)
          report(fsWarning, fkFillerByte, item.Address + i, item, byte);
    } else if (!ItemValueUsable(item, *value)) {
      report(fsError, fkUnusableValue, item.Address, item, *value);
      failed = true;
    } else {
      SetItem(settings, item, *value);
    }
  }
  for (unsigned a = 0; a < EepromSize; ++a) {
    const auto& pad = region.PadByte(a);
    // The pad sits one hex address after its EEPROM byte and is expected to be 0.
    const auto address = EepromHexAddress(a) + 1;
    // A pad byte missing beside a missing EEPROM byte says nothing more.
    if (!pad && region.EepromByte(a))
      decode.Findings.push_back({fsWarning, fkMissingPad, address});
    else if (pad && *pad != 0)
      decode.Findings.push_back({fsWarning, fkPadByte, address, std::nullopt, *pad});
  }
  // Pad findings were added after all item findings; sorting brings both into address order, and
  // equal addresses keep the order they were found in.
  std::stable_sort(decode.Findings.begin(), decode.Findings.end(),
                   [](const auto& a, const auto& b) { return a.Address < b.Address; });
  // After an error `settings` is only partly filled, so the caller gets none.
  if (!failed) decode.Settings = settings;
  return decode;
}

}  // namespace weektimer
