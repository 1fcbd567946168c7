#include "firmware/address_conflicts.h"

#include <algorithm>
#include <deque>

#include "settings/hex_text.h"

namespace weektimer {

namespace {

// A run of consecutive addresses of one data record. A record under a segment
// base that wraps at 64 KiB gives two runs.
struct TRun {
  std::uint64_t Address;
  std::size_t LineIndex;
  std::size_t First;  // index of its first byte in the record's data
  std::size_t Size;
};

struct TByteSeen {
  std::uint8_t Value;
  std::size_t LineIndex;
};

// Calls `visit` with the runs of a record, `index` its line.
template <typename TVisit>
void ForEachRun(const THexRecord& record, std::size_t index, TVisit visit) {
  if (record.Type != rtData || record.Data.empty()) return;
  const std::size_t size = record.Data.size();
  std::size_t first = 0;
  // A record holds at most 255 bytes, so it wraps at most once.
  if (record.Mode == amSegment && record.Offset + size > 0x10000) {
    first = 0x10000 - record.Offset;
    visit(TRun{record.ByteAddress(0), index, 0, first});
  }
  visit(TRun{record.ByteAddress(first), index, first, size - first});
}

// Calls `visit` with every run of the file's data records, in line order.
template <typename TVisit>
void ForEachRun(const THexFile& file, TVisit visit) {
  for (std::size_t index = 0; index < file.LineCount(); ++index)
    if (const auto record = file.Line(index).Record) ForEachRun(*record, index, visit);
}

}  // namespace

void TAddressOrder::AddWrapping(const THexRecord& record) {
  ForEachRun(record, 0, [this](const TRun& run) { AddRun(run.Address, run.Size); });
}

void CheckAddressConflicts(const THexFile& file) {
  // Most files are in address order; that is checked without a list of runs.
  TAddressOrder order;
  for (std::size_t index = 0; index < file.LineCount() && order.Ascending(); ++index)
    if (const auto record = file.Line(index).Record) order.Add(*record);
  if (order.Ascending()) return;
  std::vector<TRun> runs;
  ForEachRun(file, [&runs](const TRun& run) { runs.push_back(run); });
  std::stable_sort(runs.begin(), runs.end(),
                   [](const TRun& a, const TRun& b) { return a.Address < b.Address; });

  // Sweep in address order, keeping the bytes seen from the current run's
  // start on: a run is at most 255 bytes, so the window stays that small and
  // the sweep is linear in the number of bytes.
  std::deque<TByteSeen> window;
  std::uint64_t windowStart = 0;
  for (const auto& run : runs) {
    const auto data = file.Line(run.LineIndex).Record->Data;
    if (run.Address >= windowStart + window.size()) {
      window.clear();
      windowStart = run.Address;
    }
    while (windowStart < run.Address) {
      window.pop_front();
      ++windowStart;
    }
    for (std::size_t i = 0; i < run.Size; ++i) {
      const std::uint8_t value = data[run.First + i];
      if (i == window.size()) {
        window.push_back({value, run.LineIndex});
        continue;
      }
      const auto& seen = window[i];
      if (seen.Value == value) continue;
      const auto here = file.LineNumber(std::max(run.LineIndex, seen.LineIndex));
      const auto there = file.LineNumber(std::min(run.LineIndex, seen.LineIndex));
      const auto hereValue = run.LineIndex > seen.LineIndex ? value : seen.Value;
      const auto thereValue = run.LineIndex > seen.LineIndex ? seen.Value : value;
      throw THexReadError(here, heConflict,
                          "address " + HexAddressText(run.Address + i) + " given 0x" +
                              ToHexText(hereValue, 2) + " here and 0x" + ToHexText(thereValue, 2) +
                              " on line " + std::to_string(there),
                          run.Address + i);
    }
  }
}

}  // namespace weektimer
