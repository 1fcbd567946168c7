#include "code_output/summary.h"

namespace weektimer {

std::string TimesSummary(const TAllIntervalTexts& intervals) {
  std::string text;
  for (const auto& interval : intervals) {
    text += interval[itOnTime];
    text += PairSeparator;
    text += interval[itOffTime];
    text += SummarySeparator;
  }
  return text;
}

std::string DaysSummary(const TAllIntervalTexts& intervals) {
  std::string text;
  for (int n = 0; n < IntervalCount; ++n) {
    text += intervals[n][itDays];
    text += n + 1 < IntervalCount ? PairSeparator : SummarySeparator;
  }
  return text;
}

std::string StartWeekdaySummary(std::string_view startWeekdayText) {
  return std::string(startWeekdayText) + std::string(SummarySeparator);
}

std::string SummaryText(std::string_view timesSummary, std::string_view daysSummary,
                        std::string_view startWeekdaySummary, std::string_view startTimeText,
                        std::string_view correctionText) {
  std::string text;
  text.reserve(SummaryTextLength);
  text += timesSummary;
  text += daysSummary;
  text += startWeekdaySummary;
  text += startTimeText;
  text += SummarySeparator;
  text += correctionText;
  return text;
}

std::string SummaryText(const TValueTexts& texts) {
  return SummaryText(TimesSummary(texts.Intervals), DaysSummary(texts.Intervals),
                     StartWeekdaySummary(texts.StartWeekday), texts.StartTime, texts.Correction);
}

}  // namespace weektimer
