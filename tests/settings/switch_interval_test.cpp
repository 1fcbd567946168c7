/*
 * Checks a switching interval: the hex texts of its times and weekday mask, its status, and the
 * replacement of fields that are out of range. One table feeds an interval through the three texts
 * and the status. A second table checks that a clamp names a single field and its new value. A
 * loop then applies such clamps until none is left, which is how several bad fields get mended.
 */
#include "settings/switch_interval.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

namespace weektimer {
namespace {

// Without the last argument no weekday is set, which alone decides the status stNoDays.
TSwitchInterval Interval(unsigned onH, unsigned onM, unsigned offH, unsigned offM,
                         std::array<bool, 7> days = {}) {
  return {onH, onM, offH, offM, days};
}

// Index 0 is Monday and sets mask bit 0. Entries left out are false, so Fri gives 0x10 and MonSun
// gives 0x01 + 0x40 = 0x41.
constexpr std::array<bool, 7> Mon{true}, Fri{false, false, false, false, true};
constexpr std::array<bool, 7> MonSun{true, false, false, false, false, false, true};
constexpr std::array<bool, 7> AllDays{true, true, true, true, true, true, true};

struct TTextCase {
  const char* Name;
  TSwitchInterval Interval;
  const char* OnText;
  const char* OffText;
  const char* DaysText;
  TIntervalStatus Status;
};

class IntervalTexts : public ::testing::TestWithParam<TTextCase> {};

TEST_P(IntervalTexts, EncodesTimesMaskAndStatus) {
  const auto& c = GetParam();
  EXPECT_EQ(IntervalText(c.Interval, itOnTime), c.OnText);
  EXPECT_EQ(IntervalText(c.Interval, itOffTime), c.OffText);
  EXPECT_EQ(IntervalText(c.Interval, itDays), c.DaysText);
  EXPECT_EQ(IntervalStatus(c.Interval), c.Status);
}

// Missing weekdays win over the comparison of times: both 0:00 to 0:00 and 8:00 to 6:00 give
// stNoDays when the mask is 00. An interval over midnight is a valid input with a status of its
// own: 22:00 is 1320 = 0x0528, 6:00 is 360 = 0x0168.
INSTANTIATE_TEST_SUITE_P(
    Table, IntervalTexts,
    ::testing::Values(
        TTextCase{"Defaults", Interval(0, 0, 0, 0), "0000", "0000", "00", stNoDays},
        TTextCase{"MorningWeekdays", Interval(7, 30, 12, 0, Mon), "01C2", "02D0", "01",
                  stOnBeforeOff},
        TTextCase{"LargestTimeAllDays", Interval(23, 59, 23, 59, AllDays), "059F", "059F", "7F",
                  stOnEqualsOff},
        TTextCase{"OnEqualsOffMonday", Interval(8, 0, 8, 0, Mon), "01E0", "01E0", "01",
                  stOnEqualsOff},
        TTextCase{"OverMidnight", Interval(22, 0, 6, 0, Fri), "0528", "0168", "10", stOnAfterOff},
        TTextCase{"WithinDay", Interval(6, 0, 22, 0, Fri), "0168", "0528", "10", stOnBeforeOff},
        TTextCase{"MondayAndSunday", Interval(0, 0, 0, 0, MonSun), "0000", "0000", "41",
                  stOnEqualsOff},
        TTextCase{"TimesWithoutDaysKeepTheirTexts", Interval(8, 0, 6, 0), "01E0", "0168", "00",
                  stNoDays}),
    testing::CaseName);

struct TClampCase {
  const char* Name;
  TSwitchInterval Interval;
  // Holds the field to replace and its new value, or nothing when the interval is in range.
  std::optional<TIntervalClamp> Expected;
};

class IntervalClamps : public ::testing::TestWithParam<TClampCase> {};

TEST_P(IntervalClamps, ReplacesTheFirstOffendingFieldOnly) {
  EXPECT_EQ(ClampInterval(GetParam().Interval), GetParam().Expected);
}

// Fields are tested in the order on hour, on minute, off hour, off minute. With 0:75 and 30:00 the
// result names the on minute, and the off hour has to wait for another call.
INSTANTIATE_TEST_SUITE_P(
    Table, IntervalClamps,
    ::testing::Values(
        TClampCase{"InRange", Interval(23, 59, 23, 59), std::nullopt},
        TClampCase{"OnHour24IsNotWrapped", Interval(24, 0, 0, 0), TIntervalClamp{ifOnHour, 23}},
        TClampCase{"OnHour99", Interval(99, 0, 0, 0), TIntervalClamp{ifOnHour, 23}},
        TClampCase{"OnMinute60", Interval(0, 60, 0, 0), TIntervalClamp{ifOnMinute, 59}},
        TClampCase{"OnHourBeforeOnMinute", Interval(24, 75, 0, 0), TIntervalClamp{ifOnHour, 23}},
        TClampCase{"OnTimeBeforeOffTime", Interval(0, 75, 30, 0), TIntervalClamp{ifOnMinute, 59}},
        TClampCase{"OffHour", Interval(0, 0, 24, 99), TIntervalClamp{ifOffHour, 23}},
        TClampCase{"OffMinute", Interval(0, 0, 0, 75), TIntervalClamp{ifOffMinute, 59}}),
    testing::CaseName);

// Applying the replacements one at a time, as the panel does, ends in range.
TEST(IntervalClamps, RepeatedReplacementsTurn2475Into2359) {
  auto interval = Interval(24, 75, 0, 0);
  int replacements = 0;
  // The loop ends because each replacement puts its field in range for good: 24:75 becomes 23:75,
  // then 23:59, and the third call gives nothing.
  while (auto clamp = ClampInterval(interval)) {
    // The order must match the values of the field enumerators, as clamp->Field is the index.
    unsigned* fields[] = {&interval.OnHour, &interval.OnMinute, &interval.OffHour,
                          &interval.OffMinute};
    *fields[clamp->Field] = clamp->Value;
    ++replacements;
  }
  EXPECT_EQ(replacements, 2);
  EXPECT_EQ(IntervalText(interval, itOnTime), "059F");
}

TEST(IntervalStatus, ComparesMinuteCountsNotFields) {
  // 1:00 (60) against 0:59 (59): the hour decides, the minutes alone would not.
  EXPECT_EQ(IntervalStatus(Interval(1, 0, 0, 59, Mon)), stOnAfterOff);
  // Here the on minute is the larger one, yet 59 minutes come before 60.
  EXPECT_EQ(IntervalStatus(Interval(0, 59, 1, 0, Mon)), stOnBeforeOff);
}

}  // namespace
}  // namespace weektimer
