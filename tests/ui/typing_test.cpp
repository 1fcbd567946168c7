// Typing into every kind of field with real key events: what stands, what
// is refused or refilled, where the caret ends, how many passes a change
// causes, and that the summary line then matches what the fields show.
#include <QTest>
#include <functional>

#include "settings/start_correction.h"
#include "tests/ui/window_fixture.h"

namespace weektimer::testing {
namespace {

enum TFieldChoice { fcOnHour3, fcOnMinute3, fcOffHour3, fcStartHour, fcStartMinute, fcCorrection };

struct TTypingCase {
  std::string Name;
  TFieldChoice Field;
  std::string Prepare;  // typed before counting starts
  std::string Keys;     // the change under test
  std::string Text;     // what the field shows afterwards
  int Caret;
  int Passes;  // notifications of the field's panel, each one rebuild
  int Value;   // the setting the summary line must now hold
};

void PrintTo(const TTypingCase& row, std::ostream* out) { *out << row.Name; }

class TypingTest : public TWindowTest, public ::testing::WithParamInterface<TTypingCase> {
 protected:
  TNumberField& Field(TFieldChoice choice) {
    switch (choice) {
      case fcOnHour3:
        return window_->IntervalPanel(3).TimeField(ifOnHour);
      case fcOnMinute3:
        return window_->IntervalPanel(3).TimeField(ifOnMinute);
      case fcOffHour3:
        return window_->IntervalPanel(3).TimeField(ifOffHour);
      case fcStartHour:
        return window_->StartTimePanel().HourField();
      case fcStartMinute:
        return window_->StartTimePanel().MinuteField();
      case fcCorrection:
        return window_->CorrectionPanel().CorrectionField();
    }
    throw std::logic_error("no such field");
  }
  int PanelPasses(TFieldChoice choice) {
    const TPassCounts& counts = window_->PassCounts();
    if (choice == fcCorrection) return counts.FromCorrection;
    if (choice == fcStartHour || choice == fcStartMinute) return counts.FromStartTime;
    return counts.FromIntervals;
  }
  static TTimerSettings SettingsWith(TFieldChoice choice, int value) {
    TTimerSettings settings;
    const auto v = static_cast<unsigned>(value);
    switch (choice) {
      case fcOnHour3:
        settings.Intervals[2].OnHour = v;
        break;
      case fcOnMinute3:
        settings.Intervals[2].OnMinute = v;
        break;
      case fcOffHour3:
        settings.Intervals[2].OffHour = v;
        break;
      case fcStartHour:
        settings.Start.StartHour = v;
        break;
      case fcStartMinute:
        settings.Start.StartMinute = v;
        break;
      case fcCorrection:
        settings.Correction.CorrectionSteps = value;
        break;
    }
    return settings;
  }
};

TEST_P(TypingTest, FieldEndsAsTypedRulesSay) {
  const TTypingCase& row = GetParam();
  StartUp();
  QLineEdit* edit = LineEdit(Field(row.Field));
  TypeKeys(edit, row.Prepare);
  const int passesBefore = PanelPasses(row.Field);
  const int rebuildsBefore = window_->PassCounts().CodeRebuilds;

  TypeKeys(edit, row.Keys);

  EXPECT_EQ(edit->text().toStdString(), row.Text);
  EXPECT_EQ(edit->cursorPosition(), row.Caret);
  EXPECT_EQ(PanelPasses(row.Field) - passesBefore, row.Passes);
  EXPECT_EQ(window_->PassCounts().CodeRebuilds - rebuildsBefore, row.Passes);
  const TTimerSettings expected = SettingsWith(row.Field, row.Value);
  EXPECT_EQ(SummaryLine(), SummaryOf(expected));
  EXPECT_EQ(CodeLines(), CodeOf(expected));
  if (row.Field == fcCorrection) {
    EXPECT_EQ(window_->CorrectionPanel().SecondsLabel().Caption(),
              SecondsText(CorrectionSecondsPerDay(expected.Correction)));
  }
}

const std::string SelectAll(1, KeySelectAll);
const std::string Home(1, KeyHome);
const std::string Left(1, KeyLeft);
const std::string Back(1, KeyBackspace);
const std::string Del(1, KeyDelete);

INSTANTIATE_TEST_SUITE_P(
    IntervalFields, TypingTest,
    ::testing::Values(
        TTypingCase{"DigitReplacesSelection", fcOnHour3, "", SelectAll + "7", "7", 1, 1, 7},
        TTypingCase{"SecondDigit", fcOnHour3, SelectAll + "1", "2", "12", 2, 1, 12},
        TTypingCase{"HourClampedTo23", fcOnHour3, SelectAll + "2", "4", "23", 2, 1, 23},
        TTypingCase{"OffHourClampedTo23", fcOffHour3, SelectAll + "9", "9", "23", 2, 1, 23},
        TTypingCase{"MinuteNinetyNineIs59", fcOnMinute3, "", SelectAll + "99", "59", 2, 2, 59},
        TTypingCase{"LetterRefused", fcOnHour3, SelectAll + "1", "a", "1", 1, 0, 1},
        // A refused change puts the caret back where the last accepted text left it.
        TTypingCase{"LetterBeforeDigitRefused", fcOnMinute3, SelectAll + "5" + Home, "x", "5", 1, 0,
                    5},
        TTypingCase{"SignRefused", fcOnMinute3, SelectAll + "4", "-", "4", 1, 0, 4},
        TTypingCase{"ThirdDigitNotTaken", fcOnMinute3, SelectAll + "12", "3", "12", 2, 0, 12},
        TTypingCase{"BackspaceOneDigit", fcOnMinute3, SelectAll + "45", Back, "4", 1, 1, 4},
        TTypingCase{"BackspaceToEmptyRefillsZeroAndCounts", fcOnMinute3, SelectAll + "45",
                    Back + Back, "0", 1, 2, 0},
        TTypingCase{"DeleteSelectionRefillsZeroAndCounts", fcOnMinute3, SelectAll + "30",
                    SelectAll + Del, "0", 1, 1, 0}),
    [](const auto& info) { return info.param.Name; });

INSTANTIATE_TEST_SUITE_P(
    StartFields, TypingTest,
    ::testing::Values(
        TTypingCase{"HourTwo", fcStartHour, "", "2", "02", 2, 1, 2},
        TTypingCase{"HourTwentyFiveIs23", fcStartHour, "", "25", "23", 2, 2, 23},
        TTypingCase{"MinuteNineNineNine", fcStartMinute, "", "999", "59", 2, 3, 59},
        TTypingCase{"LeadingZerosCount", fcStartMinute, "", SelectAll + "007", "007", 3, 3, 7},
        TTypingCase{"SignInMiddleRefused", fcStartHour, SelectAll + "12" + Left, "-", "12", 2, 0,
                    12},
        TTypingCase{"LetterRefused", fcStartMinute, SelectAll + "3", "q", "3", 1, 0, 3},
        TTypingCase{"ClearedHourRefillsZeroAndCounts", fcStartHour, SelectAll + "15",
                    SelectAll + Back, "0", 1, 1, 0}),
    [](const auto& info) { return info.param.Name; });

INSTANTIATE_TEST_SUITE_P(
    CorrectionField, TypingTest,
    ::testing::Values(
        TTypingCase{"Decimal999", fcCorrection, "", SelectAll + "999", "999", 3, 3, 999},
        TTypingCase{"MinusNinetyNine", fcCorrection, "", SelectAll + "-99", "-99", 3, 3, -99},
        TTypingCase{"PlusFive", fcCorrection, "", SelectAll + "+5", "+5", 2, 2, 5},
        TTypingCase{"DollarLowerHex", fcCorrection, "", SelectAll + "$ff", "$ff", 3, 3, 255},
        TTypingCase{"DollarUpperHex", fcCorrection, "", SelectAll + "$FF", "$FF", 3, 3, 255},
        TTypingCase{"ZeroXHex", fcCorrection, "", SelectAll + "0xf", "0xf", 3, 3, 15},
        TTypingCase{"UpperZeroXHex", fcCorrection, "", SelectAll + "0XA", "0XA", 3, 3, 10},
        TTypingCase{"DollarA", fcCorrection, "", SelectAll + "$a", "$a", 2, 2, 10},
        TTypingCase{"MinusBeforeZero", fcCorrection, "", Home + "-", "-0", 1, 1, 0},
        TTypingCase{"LoneMinusCountsAsZero", fcCorrection, SelectAll + "5", SelectAll + "-", "-", 1,
                    1, 0},
        TTypingCase{"LoneDollarCountsAsZero", fcCorrection, SelectAll + "77", SelectAll + "$", "$",
                    1, 1, 0},
        TTypingCase{"MinusThenFive", fcCorrection, SelectAll + "-", "5", "-5", 2, 1, -5},
        TTypingCase{"LoneLetterRefused", fcCorrection, SelectAll + "8", SelectAll + "a", "8", 1, 0,
                    8},
        TTypingCase{"SecondSignRefused", fcCorrection, SelectAll + "-", "-", "-", 1, 0, 0},
        TTypingCase{"XAfterOtherDigitRefused", fcCorrection, SelectAll + "1", "x", "1", 1, 0, 1},
        TTypingCase{"HexLetterWithoutPrefixRefused", fcCorrection, SelectAll + "1", "f", "1", 1, 0,
                    1},
        TTypingCase{"FourthCharacterNotTaken", fcCorrection, SelectAll + "100", "0", "100", 3, 0,
                    100},
        TTypingCase{"ClearedRefillsZeroAndCounts", fcCorrection, SelectAll + "42", Back + Back, "0",
                    1, 2, 0}),
    [](const auto& info) { return info.param.Name; });

}  // namespace
}  // namespace weektimer::testing
