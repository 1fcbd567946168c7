/*
 * Checks the one-line summary of all values, character by character. ValueTexts turns settings
 * into hex texts and SummaryText sets them in fixed columns. The last test builds the line from
 * its separate parts, some of them still empty.
 */
#include "code_output/summary.h"

#include <gtest/gtest.h>

namespace weektimer {
namespace {

TEST(SummaryText, DefaultsWithTwoBlanksInsideGroups) {
  EXPECT_EQ(SummaryText(ValueTexts({})),
            "0000  0000 | 0000  0000 | 0000  0000 | 0000  0000 | 0000  0000 | 0000  0000 | "
            "0000  0000 | 0000  0000 | 00  00  00  00  00  00  00  00 | 00 | 0000 | 8000");
}

TEST(SummaryText, ValuesStandAtTheirPositions) {
  TTimerSettings settings;
  settings.Intervals[0] = {7, 30, 8, 15, {true, false, false, false, false, false, true}};
  settings.Intervals[7] = {22, 0, 6, 0, {false, false, false, false, true}};
  settings.Start = {23, 59, 6};
  settings.Correction = {999};
  const auto line = SummaryText(ValueTexts(settings));
  ASSERT_EQ(line.size(), SummaryTextLength);
  EXPECT_TRUE(line.starts_with("01C2  01EF | "));
  // A pair of times takes 4 + 2 + 4 digits and blanks plus a separator of 3, 13 in all, so
  // interval 8 starts at 7 * 13 = 91. 22:00 is minute 1320, 0x0528.
  EXPECT_EQ(line.substr(91, 10), "0528  0168");  // interval 8, positions 92..101
  // The first day is bit 0 and the seventh bit 6: 0x01 + 0x40 = 0x41.
  EXPECT_EQ(line.substr(104, 2), "41");          // first mask at position 105
  // Masks stand four characters apart: 104 + 7 * 4 = 132.
  EXPECT_EQ(line.substr(132, 2), "10");          // eighth mask
  EXPECT_TRUE(line.ends_with("06 | 059F | 7C19"));
}

TEST(SummaryText, CorrectionAndWeekdayChangeOnlyTheirCharacters) {
  TTimerSettings settings;
  const auto before = SummaryText(ValueTexts(settings));
  settings.Correction = {-99};
  const auto corrected = SummaryText(ValueTexts(settings));
  EXPECT_EQ(corrected.substr(0, 149), before.substr(0, 149));
  // A negative correction is stored above 0x8000: 0x8000 + 99 = 0x8063.
  EXPECT_EQ(corrected.substr(149), "8063");
  settings.Start.StartWeekday = 6;
  const auto weekday = SummaryText(ValueTexts(settings));
  for (std::size_t i = 0; i < weekday.size(); ++i) {
    // The two digits of the weekday, the only ones allowed to differ.
    if (i == 137 || i == 138) continue;
    EXPECT_EQ(weekday[i], corrected[i]) << "position " << i + 1;
  }
  EXPECT_EQ(weekday.substr(137, 2), "06");
}

// Before every panel has computed, empty texts keep their separators.
TEST(SummaryText, MissingTextsLeaveTheirSeparators) {
  TAllIntervalTexts intervals;
  intervals[0] = {"0000", "0000", "00"};
  const auto times = TimesSummary(intervals);
  EXPECT_EQ(times.substr(0, 23),
            "0000  0000 | "
            "   | "
            "   | ");
  // Seven of the eight intervals lack their two times of four digits each.
  EXPECT_EQ(times.size(), 104u - 7 * 8);
  // The 14 blanks are the seven gaps of two between eight masks.
  EXPECT_EQ(DaysSummary(intervals), "00" + std::string(14, ' ') + " | ");
  EXPECT_EQ(SummaryText(times, DaysSummary(intervals), StartWeekdaySummary(""), "", ""),
            times + DaysSummary(intervals) + " | " + " | ");
}

}  // namespace
}  // namespace weektimer
