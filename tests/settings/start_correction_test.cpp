/*
 * Checks the start time, start weekday and rate correction: their hex texts, their limits and the
 * seconds per day shown for a correction. A correction is a step count that is turned into a
 * 16-bit word text on one side and into a decimal number on the other. The decimal text is
 * compared with a table, with integer arithmetic over the whole range, and under two kinds of
 * locale that use a decimal comma. The last table covers the way back, from typed text to a step
 * count or to nothing.
 */
#include "settings/start_correction.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>

#include "tests/support/case_name.h"

namespace weektimer {
namespace {

// The time is a count of minutes: 12:00 is 720 = 0x02D0. The weekday has a text of its own and
// leaves the time text alone.
TEST(StartTime, TextsOfTimeAndWeekday) {
  EXPECT_EQ(StartTimeText({0, 0, 0}), "0000");
  EXPECT_EQ(StartTimeText({23, 59, 0}), "059F");
  EXPECT_EQ(StartTimeText({7, 30, 0}), "01C2");
  EXPECT_EQ(StartTimeText({12, 0, 0}), "02D0");
  EXPECT_EQ(StartWeekdayText({0, 0, 0}), "00");
  EXPECT_EQ(StartWeekdayText({0, 0, 6}), "06");
}

// An empty result means that the value may stay; a number is the replacement for it.
TEST(StartTime, LimitsReplaceWithTheLargestValueAndKeepTheLimitItself) {
  EXPECT_EQ(ClampStartHour(24), 23u);
  EXPECT_EQ(ClampStartHour(999), 23u);
  EXPECT_EQ(ClampStartHour(23), std::nullopt);
  EXPECT_EQ(ClampStartMinute(60), 59u);
  EXPECT_EQ(ClampStartMinute(75), 59u);
  EXPECT_EQ(ClampStartMinute(59), std::nullopt);
}

// Text is the word 0x8000 - Steps and Seconds is Steps * 2.6367, so a positive correction lies
// below 8000.
struct TCorrectionCase {
  const char* Name;
  int Steps;
  const char* Text;
  const char* Seconds;
};

class Corrections : public ::testing::TestWithParam<TCorrectionCase> {};

TEST_P(Corrections, WordTextAndSecondsPerDay) {
  const TRateCorrection correction{GetParam().Steps};
  EXPECT_EQ(CorrectionText(correction), GetParam().Text);
  EXPECT_EQ(SecondsText(CorrectionSecondsPerDay(correction)), GetParam().Seconds);
}

// For 255 steps the word is 0x8000 - 0xFF = 7F01; for -99 it is 0x8000 + 0x63 = 8063.
INSTANTIATE_TEST_SUITE_P(Table, Corrections,
                         ::testing::Values(TCorrectionCase{"Zero", 0, "8000", "0"},
                                           TCorrectionCase{"One", 1, "7FFF", "2.6367"},
                                           TCorrectionCase{"MinusOne", -1, "8001", "-2.6367"},
                                           // The double product is just below 26.367: only rounding
                                           // to 15 digits gives the exact decimal.
                                           TCorrectionCase{"Ten", 10, "7FF6", "26.367"},
                                           TCorrectionCase{"Fifteen", 15, "7FF1", "39.5505"},
                                           TCorrectionCase{"Fifty", 50, "7FCE", "131.835"},
                                           TCorrectionCase{"Hundred", 100, "7F9C", "263.67"},
                                           TCorrectionCase{"Hex255", 255, "7F01", "672.3585"},
                                           TCorrectionCase{"Largest", 999, "7C19", "2634.0633"},
                                           TCorrectionCase{"Smallest", -99, "8063", "-261.0333"},
                                           TCorrectionCase{"MinusFive", -5, "8005", "-13.1835"}),
                         testing::CaseName);

// Every correction in range is shown as the exact decimal product
// steps * 2.6367, written with at most four decimals.
TEST(SecondsText, ExactDecimalProductOverTheWholeRange) {
  for (int steps = MinCorrectionSteps; steps <= MaxCorrectionSteps; ++steps) {
    // Integers keep the expected value free of rounding: 10 steps give 263670 ten-thousandths,
    // which is 26.367.
    const long long tenThousandths = 26367LL * steps;
    // The remainder of a negative number is negative in C++, so the digits come from the magnitude
    // and the sign is added later.
    const long long magnitude = tenThousandths < 0 ? -tenThousandths : tenThousandths;
    std::string fraction = std::to_string(magnitude % 10000);
    // Leading zeros must come back before the trailing ones go: -99 steps leave 333, which stands
    // for .0333 and not .333.
    fraction.insert(0, 4 - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    std::string expected = (tenThousandths < 0 ? "-" : "") + std::to_string(magnitude / 10000);
    if (!fraction.empty()) expected += "." + fraction;
    if (steps == 0) expected = "0";
    ASSERT_EQ(SecondsText(CorrectionSecondsPerDay({steps})), expected) << steps << " steps";
  }
}

// The value 1e20 must be written out, where a general format with 15 digits would switch to an
// exponent.
TEST(SecondsText, PlainNotationForVerySmallAndLargeValues) {
  EXPECT_EQ(SecondsText(0.000125), "0.000125");
  EXPECT_EQ(SecondsText(1e20), "100000000000000000000");
  EXPECT_EQ(SecondsText(-0.5), "-0.5");
  EXPECT_EQ(SecondsText(1.0 / 3.0), "0.333333333333333");
  // 15 significant digits, half to even at the 16th: 0.1 + 0.2 rounds away
  // its binary noise.
  EXPECT_EQ(SecondsText(0.1 + 0.2), "0.3");
}

// A stream-based formatter would pick up the global C++ locale's comma.
TEST(SecondsText, IgnoresADecimalCommaInTheGlobalLocale) {
  struct TCommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
  };
  // The new locale owns the facet and deletes it. It has no name, so this call leaves the C locale
  // alone; the next test covers that one.
  const auto previous = std::locale::global(std::locale(std::locale::classic(), new TCommaPunct));
  const auto text = SecondsText(-261.0333);
  // The old locale returns before the check, so failure messages and later tests do not see the
  // comma.
  std::locale::global(previous);
  EXPECT_EQ(text, "-261.0333");
}

TEST(SecondsText, IgnoresADecimalCommaLocale) {
  // A later setlocale call may overwrite the string behind the returned pointer, so the name is
  // copied.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  // A failed setlocale changes nothing, so the skip has no locale to restore.
  if (!std::setlocale(LC_ALL, "ru_RU.UTF-8") && !std::setlocale(LC_ALL, "de_DE.UTF-8"))
    GTEST_SKIP() << "no locale with a decimal comma is installed";
  // A failed EXPECT carries on to the restore below; an ASSERT would return and leave the comma
  // locale set.
  EXPECT_EQ(SecondsText(26.367), "26.367");
  std::setlocale(LC_ALL, previous.c_str());
}

struct TParseCase {
  const char* Name;
  const char* Text;
  std::optional<int> Value;
};

class CorrectionTexts : public ::testing::TestWithParam<TParseCase> {};

TEST_P(CorrectionTexts, ReadsTheFieldsNumberForms) {
  EXPECT_EQ(ParseCorrectionText(GetParam().Text), GetParam().Value);
}

// A sign goes with decimal digits and not with the $ or 0x prefix. The whole text must fit a form:
// 1f is refused, not read as 1, and a number too large for int gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, CorrectionTexts,
    ::testing::Values(TParseCase{"Decimal", "15", 15}, TParseCase{"LeadingZeros", "007", 7},
                      TParseCase{"Negative", "-12", -12}, TParseCase{"Positive", "+5", 5},
                      TParseCase{"MinusZero", "-0", 0}, TParseCase{"DollarLower", "$ff", 255},
                      TParseCase{"DollarUpper", "$1F", 31}, TParseCase{"ZeroX", "0xa", 10},
                      TParseCase{"ZeroXUpper", "0XA", 10}, TParseCase{"Empty", "", std::nullopt},
                      TParseCase{"LoneMinus", "-", std::nullopt},
                      TParseCase{"LoneDollar", "$", std::nullopt},
                      TParseCase{"LonePrefix", "0x", std::nullopt},
                      TParseCase{"LetterWithoutPrefix", "a", std::nullopt},
                      TParseCase{"HexDigitsInDecimal", "1f", std::nullopt},
                      TParseCase{"TwoSigns", "--1", std::nullopt},
                      TParseCase{"SignedHex", "-$1", std::nullopt},
                      TParseCase{"Blank", " 1", std::nullopt},
                      TParseCase{"TooLargeForInt", "99999999999", std::nullopt}),
    testing::CaseName);

}  // namespace
}  // namespace weektimer
