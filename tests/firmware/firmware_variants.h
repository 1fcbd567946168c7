// The firmware files the patch is tried on, and the settings it writes.
//
// Every fixture holds the same program bytes, a configuration word at 0x400E
// (unless named otherwise) and, where present, the EEPROM region of OldSettings(): interval 1
// 06:00-07:00 Mon-Fri, interval 3 21:30-05:45 Sat Sun, start 12:00 Wed,
// correction -7 steps.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "settings/eeprom_image.h"

namespace weektimer::test {

struct TFirmwareVariant {
  std::string Name;
  std::string File;
  std::size_t RewrittenLines;  // region lines, since every region byte changes
  std::size_t AddedRecords;
  std::size_t BaseRecords;  // 02 or 04 records added around them
  bool SrecordReads;        // not the saved code file, whose heading srecord refuses
};

// Test names show the row's name, not its bytes.
inline void PrintTo(const TFirmwareVariant& row, std::ostream* out) { *out << row.Name; }

inline const std::vector<TFirmwareVariant>& FirmwareVariants() {
  static const std::vector<TFirmwareVariant> variants = {
      {"CrLf16ByteRecords", "crlf_16.hex", 6, 0, 0, true},
      {"Lf16ByteRecords", "lf_16.hex", 6, 0, 0, true},
      {"LowerCaseDigits", "lower_case.hex", 6, 0, 0, true},
      {"Records32Bytes", "records_32.hex", 3, 0, 0, true},
      {"Records8Bytes", "records_8.hex", 12, 0, 0, true},
      {"SplitUnevenlyAcrossTheRegionEdges", "uneven_split.hex", 6, 0, 0, true},
      {"PartlyMissing", "partly_missing.hex", 5, 3, 0, true},
      {"WhollyMissing", "wholly_missing.hex", 0, 6, 0, true},
      {"LeadingLinearAddressZero", "leading_04.hex", 6, 0, 0, true},
      {"SegmentRecords", "segment_02.hex", 5, 1, 1, true},
      {"SegmentBaseToRestore", "segment_restore.hex", 0, 6, 2, true},
      {"StartAddressRecord", "start_address.hex", 5, 1, 0, true},
      {"MixedLineEnds", "mixed_endings.hex", 5, 1, 0, true},
      {"SavedCodeFile", "code_file.txt", 6, 0, 0, false},
  };
  return variants;
}

inline TTimerSettings OldSettings() {
  TTimerSettings settings;
  settings.Intervals[0] = {6, 0, 7, 0, {true, true, true, true, true, false, false}};
  settings.Intervals[2] = {21, 30, 5, 45, {false, false, false, false, false, true, true}};
  settings.Start = {12, 0, 2};
  settings.Correction = {-7};
  return settings;
}

// Settings that differ from OldSettings() in every byte of the region that
// holds a value, so that every region line has to change.
inline TTimerSettings NewSettings() {
  TTimerSettings settings;
  for (unsigned n = 1; n <= 8; ++n) {
    auto& interval = settings.Intervals[n - 1];
    interval = {n, 10 + n, 12 + n, 20 + n, {}};
    for (unsigned day = 0; day < 7; ++day) interval.Days[day] = (n >> day & 1) != 0;
  }
  settings.Start = {23, 45, 6};
  settings.Correction = {3};
  return settings;
}

}  // namespace weektimer::test
