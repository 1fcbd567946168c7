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

// Calls `visit` with every run of the file's data records, in line order.
template <typename TVisit>
void ForEachRun(const THexFile& file, TVisit visit) {
  for (std::size_t index = 0; index < file.Lines.size(); ++index) {
    const auto& record = file.Lines[index].Record;
    if (!record || record->Type != rtData) continue;
    std::size_t first = 0;
    for (std::size_t i = 1; i <= record->Data.size(); ++i)
      if (i == record->Data.size() || record->ByteAddress(i) != record->ByteAddress(i - 1) + 1) {
        visit(TRun{record->ByteAddress(first), index, first, i - first});
        first = i;
      }
  }
}

// Whether every run starts past the end of the one before it, as in a file
// written in address order: then no address is given twice.
bool RunsAscend(const THexFile& file) {
  bool ascending = true;
  std::uint64_t next = 0;
  ForEachRun(file, [&](const TRun& run) {
    ascending = ascending && run.Address >= next;
    next = run.Address + run.Size;
  });
  return ascending;
}

}  // namespace

void CheckAddressConflicts(const THexFile& file) {
  // Most files are in address order; that is checked without a list of runs.
  if (RunsAscend(file)) return;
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
    const auto& data = file.Lines[run.LineIndex].Record->Data;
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
      const auto& here = file.Lines[std::max(run.LineIndex, seen.LineIndex)];
      const auto& there = file.Lines[std::min(run.LineIndex, seen.LineIndex)];
      const auto hereValue = run.LineIndex > seen.LineIndex ? value : seen.Value;
      const auto thereValue = run.LineIndex > seen.LineIndex ? seen.Value : value;
      throw THexReadError(here.Number, "address " + HexAddressText(run.Address + i) + " given 0x" +
                                           ToHexText(hereValue, 2) + " here and 0x" +
                                           ToHexText(thereValue, 2) + " on line " +
                                           std::to_string(there.Number));
    }
  }
}

}  // namespace weektimer
