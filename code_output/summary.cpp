#include "code_output/summary.h"

#include <algorithm>
#include <utility>

namespace weektimer {

namespace {

// The parts of the summary line, each a run of items next to each other in
// the image: the times, the day masks, the start weekday, the start time and
// the correction. The filler is not shown.
enum TSummaryPart { spTimes, spDays, spStartWeekday, spStartTime, spCorrection, spNone };

constexpr TSummaryPart PartOf(const TEepromItem& item) {
  switch (item.Kind) {
    case ikOnTime:
    case ikOffTime:
      return spTimes;
    case ikDays:
      return spDays;
    case ikStartWeekday:
      return spStartWeekday;
    case ikStartTime:
      return spStartTime;
    case ikCorrection:
      return spCorrection;
    case ikFiller:
      break;
  }
  return spNone;
}

// Items of one group stand two blanks apart, groups " | " apart: an
// interval's two times are a group, and so are the eight day masks.
constexpr bool SameGroup(const TEepromItem& a, const TEepromItem& b) {
  if (PartOf(a) != PartOf(b)) return false;
  return PartOf(a) != spTimes || a.Interval == b.Interval;
}

// What follows the item at position `at` of the address order: nothing after
// the last item shown.
std::string_view SeparatorAfter(std::size_t at) {
  for (std::size_t next = at + 1; next < EepromLayoutByAddress.size(); ++next) {
    const auto& item = EepromLayout[EepromLayoutByAddress[next]];
    if (PartOf(item) == spNone) continue;
    return SameGroup(EepromLayout[EepromLayoutByAddress[at]], item) ? PairSeparator
                                                                    : SummarySeparator;
  }
  return {};
}

// The texts of a part's items, each with the separator that follows it.
template <typename TTextOf>
std::string PartText(TSummaryPart part, TTextOf textOf) {
  std::string text;
  for (std::size_t at = 0; at < EepromLayoutByAddress.size(); ++at) {
    const auto& item = EepromLayout[EepromLayoutByAddress[at]];
    if (PartOf(item) != part) continue;
    text += textOf(item);
    text += SeparatorAfter(at);
  }
  return text;
}

std::string_view IntervalItemText(const TAllIntervalTexts& intervals, const TEepromItem& item) {
  const auto& texts = intervals[static_cast<std::size_t>(item.Interval - 1)];
  return texts[item.Kind == ikOnTime ? itOnTime : item.Kind == ikOffTime ? itOffTime : itDays];
}

// The parts in the order of their first item's address.
constexpr std::array<TSummaryPart, 5> PartOrder = [] {
  std::array<TSummaryPart, 5> order{};
  std::size_t count = 0;
  for (const auto index : EepromLayoutByAddress) {
    const auto part = PartOf(EepromLayout[index]);
    if (part == spNone) continue;
    bool seen = false;
    for (std::size_t i = 0; i < count; ++i) seen = seen || order[i] == part;
    if (!seen) order[count++] = part;
  }
  return order;
}();

}  // namespace

std::string TimesSummary(const TAllIntervalTexts& intervals) {
  return PartText(spTimes,
                  [&](const TEepromItem& item) { return IntervalItemText(intervals, item); });
}

std::string DaysSummary(const TAllIntervalTexts& intervals) {
  return PartText(spDays,
                  [&](const TEepromItem& item) { return IntervalItemText(intervals, item); });
}

std::string StartWeekdaySummary(std::string_view startWeekdayText) {
  return PartText(spStartWeekday, [&](const TEepromItem&) { return startWeekdayText; });
}

std::string SummaryText(std::string_view timesSummary, std::string_view daysSummary,
                        std::string_view startWeekdaySummary, std::string_view startTimeText,
                        std::string_view correctionText) {
  std::string text;
  text.reserve(SummaryTextLength);
  for (const auto part : PartOrder) {
    switch (part) {
      case spTimes:
        text += timesSummary;
        break;
      case spDays:
        text += daysSummary;
        break;
      case spStartWeekday:
        text += startWeekdaySummary;
        break;
      case spStartTime:
        text += PartText(spStartTime, [&](const TEepromItem&) { return startTimeText; });
        break;
      case spCorrection:
        text += PartText(spCorrection, [&](const TEepromItem&) { return correctionText; });
        break;
      case spNone:
        break;
    }
  }
  return text;
}

std::string SummaryText(const TValueTexts& texts) {
  return SummaryText(TimesSummary(texts.Intervals), DaysSummary(texts.Intervals),
                     StartWeekdaySummary(texts.StartWeekday), texts.StartTime, texts.Correction);
}

}  // namespace weektimer
