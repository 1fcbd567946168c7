// The entry-field rules without a window.
#include "ui/entry_rules.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"
#include "ui/main_window.h"

namespace weektimer {
namespace {

// One edit put to the rule. Last is the field before the edit, Changed is what the control holds
// after it, and Outcome is what the rule must make of the two. A state lists its text, the caret,
// an optional other end of the selection and the mark of a refilled field, so {"12", 2, 0} is "12"
// wholly selected with the caret at its end.
struct TRuleCase {
  std::string Name;
  TEntryKind Kind;
  TEntryState Last;
  TEntryState Changed;
  TEntryOutcome Outcome;
};

// GoogleTest finds this by the argument's type and prints the row's name in a failure message,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const TRuleCase& row, std::ostream* out) { *out << row.Name; }

class EntryRuleTest : public ::testing::TestWithParam<TRuleCase> {};

TEST_P(EntryRuleTest, DecidesTextCaretAndValue) {
  const TRuleCase& row = GetParam();
  const TEntryOutcome outcome = ApplyEntryRule(row.Kind, row.Last, row.Changed);
  // State and value are compared apart, so a failure shows whether the text and caret or the
  // number went wrong.
  EXPECT_EQ(outcome.State, row.Outcome.State);
  EXPECT_EQ(outcome.Value, row.Outcome.Value);
}

// As an outcome's value this means that the edit is refused: in each such row the expected state
// equals Last, with caret and selection put back too. As the third item of a state it means that
// nothing is selected.
const std::optional<int> None;
// The "0" stands in for an emptied field, with the caret after it and the mark set. Emptying still
// counts as a change, so those rows expect the value 0 and not None.
const TEntryState Refill{"0", 1, None, true};  // an emptied field

// Interval fields hold two digits and drop leading zeros above that: "0007" with the caret at 4
// becomes "07" with the caret at 2, since both ends of a selection move back by the zeros dropped.
// Start fields take three digits and count leading zeros, so "0071" is refused although 71 would
// fit. Correction fields take three characters including a sign, "$" or "0x": "$FF" is 255, and an
// unfinished "-" or "0x" already counts as 0. A lone "0" goes before the length is checked, yet
// "01234" still leaves four digits and is refused. Row names become test names, so they must
// differ.
INSTANTIATE_TEST_SUITE_P(
    Rules, EntryRuleTest,
    ::testing::Values(
        TRuleCase{"IntervalDigits", ekIntervalTime, {"1", 1}, {"12", 2}, {{"12", 2}, 12}},
        TRuleCase{"IntervalNinetyNineStands", ekIntervalTime, {"9", 1}, {"99", 2}, {{"99", 2}, 99}},
        TRuleCase{"IntervalTooLong", ekIntervalTime, {"12", 2}, {"123", 3}, {{"12", 2}, None}},
        TRuleCase{"IntervalLetterLeavesCaretAsBefore",
                  ekIntervalTime,
                  {"5", 0},
                  {"a5", 1},
                  {{"5", 0}, None}},
        TRuleCase{"IntervalLetterLeavesSelectionAsBefore",
                  ekIntervalTime,
                  {"12", 2, 0},
                  {"a", 1},
                  {{"12", 2, 0}, None}},
        TRuleCase{"IntervalZeroGivesWay", ekIntervalTime, {"01", 2}, {"012", 3}, {{"12", 2}, 12}},
        TRuleCase{"IntervalZerosGiveWay", ekIntervalTime, {"0", 1}, {"0007", 4}, {{"07", 2}, 7}},
        TRuleCase{
            "IntervalZeroInFrontGoes", ekIntervalTime, {"12", 0}, {"012", 1}, {{"12", 0}, 12}},
        TRuleCase{"IntervalSelectionMovesWithZeros",
                  ekIntervalTime,
                  {"00", 2},
                  {"0059", 4, 2},
                  {{"59", 2, 0}, 59}},
        TRuleCase{"IntervalThreeDigitsWithoutZero",
                  ekIntervalTime,
                  {"10", 2},
                  {"105", 3},
                  {{"10", 2}, None}},
        TRuleCase{"IntervalZeroAfterDigitsStays",
                  ekIntervalTime,
                  {"12", 2},
                  {"120", 3},
                  {{"12", 2}, None}},
        TRuleCase{"IntervalBlank", ekIntervalTime, {"5", 1}, {"5 ", 2}, {{"5", 1}, None}},
        TRuleCase{"IntervalCyrillic", ekIntervalTime, {"5", 1}, {"5ч", 2}, {{"5", 1}, None}},
        TRuleCase{"EmptyRefillsZeroAsValue", ekIntervalTime, {"4", 0}, {"", 0}, {Refill, 0}},
        // What is typed into a refilled field takes the place of its "0".
        TRuleCase{"RefillGivesWayAfterIt", ekIntervalTime, Refill, {"07", 2}, {{"7", 1}, 7}},
        TRuleCase{"RefillGivesWayBeforeIt",
                  ekIntervalTime,
                  {"0", 0, None, true},
                  {"50", 1},
                  {{"5", 1}, 5}},
        TRuleCase{"RefillLetterRefused", ekIntervalTime, Refill, {"0a", 2}, {Refill, None}},
        TRuleCase{
            "RefillSelectedReplaced", ekStartTime, {"0", 1, 0, true}, {"9", 1}, {{"9", 1}, 9}},
        // Any lone "0" gives way to digits typed or pasted beside it.
        TRuleCase{"ZeroGivesWayAfterIt", ekStartTime, {"0", 1}, {"05", 2}, {{"5", 1}, 5}},
        TRuleCase{"ZeroGivesWayBeforeIt", ekIntervalTime, {"0", 0}, {"50", 1}, {{"5", 1}, 5}},
        TRuleCase{"ZeroGivesWayToPaste", ekCorrection, {"0", 0}, {"120", 2}, {{"12", 2}, 12}},
        TRuleCase{"TypedZeroStays", ekStartTime, {"0", 1}, {"00", 2}, {{"00", 2}, 0}},
        TRuleCase{"ZeroAfterSignStays", ekCorrection, {"0", 0}, {"-0", 1}, {{"-0", 1}, 0}},
        TRuleCase{"LongPasteRefused", ekStartTime, {"0", 1}, {"01234", 5}, {{"0", 1}, None}},
        TRuleCase{"HugePasteRefused",
                  ekIntervalTime,
                  {"1", 1},
                  {"199999999999999999999", 21},
                  {{"1", 1}, None}},
        TRuleCase{"StartThreeDigits", ekStartTime, {"02", 2}, {"025", 3}, {{"025", 3}, 25}},
        TRuleCase{
            "StartLeadingZerosCount", ekStartTime, {"007", 3}, {"0071", 4}, {{"007", 3}, None}},
        TRuleCase{"StartFourDigits", ekStartTime, {"999", 3}, {"9999", 4}, {{"999", 3}, None}},
        TRuleCase{"StartSign", ekStartTime, {"12", 2}, {"-12", 1}, {{"12", 2}, None}},
        TRuleCase{"CorrectionNegative", ekCorrection, {"-9", 2}, {"-99", 3}, {{"-99", 3}, -99}},
        TRuleCase{"CorrectionUpperHex", ekCorrection, {"$F", 2}, {"$FF", 3}, {{"$FF", 3}, 255}},
        TRuleCase{"CorrectionZeroX", ekCorrection, {"0x", 2}, {"0xf", 3}, {{"0xf", 3}, 15}},
        TRuleCase{"CorrectionLoneMinusIsZero", ekCorrection, {"5", 1}, {"-", 1}, {{"-", 1}, 0}},
        TRuleCase{"CorrectionLonePlusIsZero", ekCorrection, {"5", 1}, {"+", 1}, {{"+", 1}, 0}},
        TRuleCase{"CorrectionLoneDollarIsZero", ekCorrection, {"5", 1}, {"$", 1}, {{"$", 1}, 0}},
        TRuleCase{"CorrectionZeroXIsZero", ekCorrection, {"0", 1}, {"0x", 2}, {{"0x", 2}, 0}},
        TRuleCase{"CorrectionLoneLetter", ekCorrection, {"0", 1}, {"a", 1}, {{"0", 1}, None}},
        TRuleCase{"CorrectionXAfterOne", ekCorrection, {"1", 1}, {"1x", 2}, {{"1", 1}, None}},
        TRuleCase{"CorrectionXFirst", ekCorrection, {"0", 0}, {"x0", 1}, {{"0", 0}, None}},
        TRuleCase{"CorrectionTwoSigns", ekCorrection, {"-", 1}, {"--", 2}, {{"-", 1}, None}},
        TRuleCase{"CorrectionSignAfterDollar", ekCorrection, {"$", 1}, {"$-", 2}, {{"$", 1}, None}},
        TRuleCase{
            "CorrectionNotHexAfterDollar", ekCorrection, {"$", 1}, {"$g", 2}, {{"$", 1}, None}},
        TRuleCase{
            "CorrectionFourCharacters", ekCorrection, {"100", 3}, {"1000", 4}, {{"100", 3}, None}},
        TRuleCase{"CorrectionEmptyRefills", ekCorrection, {"-5", 0}, {"", 0}, {Refill, 0}},
        TRuleCase{"CorrectionRefillGivesWayToSign", ekCorrection, Refill, {"0-", 2}, {{"-", 1}, 0}},
        TRuleCase{"CorrectionRefillBeforeSign",
                  ekCorrection,
                  {"0", 0, None, true},
                  {"-0", 1},
                  {{"-", 1}, 0}},
        TRuleCase{"CaretBeyondTextClamped", ekCorrection, {"1", 1}, {"12", 7}, {{"12", 2}, 12}}),
    testing::CaseName);

// A screen size and the corner at which a window of 985 by 460 must then stand; the size is the
// same for every row, so the test itself holds it.
struct TCentreCase {
  std::string Name;
  TSize Screen;
  int Left;
  int Top;
};

// Same purpose as the printer of the rule rows: a readable name in failure messages.
void PrintTo(const TCentreCase& row, std::ostream* out) { *out << row.Name; }

class CentreTest : public ::testing::TestWithParam<TCentreCase> {};

TEST_P(CentreTest, TruncatesTowardZero) {
  const TRect rect = CentredWindowRect(GetParam().Screen);
  EXPECT_EQ(rect.Left, GetParam().Left);
  EXPECT_EQ(rect.Top, GetParam().Top);
  EXPECT_EQ(rect.Width, 985);
  EXPECT_EQ(rect.Height, 460);
}

// Each corner is half the difference between screen and window, with the fraction cut off. On 1920
// by 1080, (1920 - 985) / 2 is 467.5 and gives 467, and (1080 - 460) / 2 is 310. The small screen
// tells truncation from rounding down: (800 - 985) / 2 is -92.5 and must give -92, not -93, and
// (399 - 460) / 2 is -30.5 and must give -30.
INSTANTIATE_TEST_SUITE_P(Screens, CentreTest,
                         ::testing::Values(TCentreCase{"Wide", {1920, 1080}, 467, 310},
                                           TCentreCase{"OddRest", {1280, 801}, 147, 170},
                                           TCentreCase{"SmallerThanWindow", {800, 399}, -92, -30}),
                         testing::CaseName);

}  // namespace
}  // namespace weektimer
