// The one-line settings summary shown under "Код EEPROM": the value texts in
// image order, grouped by separators, without the filler.
//
// The window builds it in three steps of its rebuild pass and keeps each piece
// until its step runs again, so the pieces are separate functions here.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "settings/eeprom_image.h"

namespace weektimer {

constexpr std::string_view SummarySeparator = " | ";
constexpr std::string_view PairSeparator = "  ";
constexpr std::size_t SummaryTextLength = 153;

using TAllIntervalTexts = std::array<TIntervalTexts, IntervalCount>;

// For each interval: on time, two blanks, off time, " | ". 104 characters.
std::string TimesSummary(const TAllIntervalTexts& intervals);
// The eight day masks, two blanks between them, " | " after the last. 33.
std::string DaysSummary(const TAllIntervalTexts& intervals);
// The start weekday text and " | ". 5 characters.
std::string StartWeekdaySummary(std::string_view startWeekdayText);

// The summary line from its pieces. An empty value text leaves its
// separators in place.
std::string SummaryText(std::string_view timesSummary, std::string_view daysSummary,
                        std::string_view startWeekdaySummary, std::string_view startTimeText,
                        std::string_view correctionText);

// The summary line of a complete set of value texts.
std::string SummaryText(const TValueTexts& texts);

}  // namespace weektimer
