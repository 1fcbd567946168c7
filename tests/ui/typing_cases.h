// The cases every backend's window must pass. Typing: what a key sequence in
// each kind of field leaves there, where the caret ends, how many passes the
// change causes and which setting the summary line then holds. Status
// pictures: which one a panel shows for its times and days. Toolkit-free, so
// the window tests of every backend run the same tables.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "code_output/code_text.h"
#include "code_output/summary.h"
#include "settings/eeprom_image.h"
#include "settings/start_correction.h"
#include "tests/ui/key_sequence.h"
#include "ui/main_window.h"

namespace weektimer::testing {

enum TFieldChoice { fcOnHour3, fcOnMinute3, fcOffHour3, fcStartHour, fcStartMinute, fcCorrection };

struct TTypingCase {
  std::string Name;
  TFieldChoice Field;
  std::string Prepare;        // typed before counting starts
  std::string Keys;           // the change under test
  std::string Text;           // what the field shows afterwards
  int Caret;                  // the end of the selection where text is selected
  int Passes;                 // notifications of the field's panel, each one rebuild
  int Value;                  // the setting the summary line must now hold
  std::string Selected = "";  // the text selected afterwards
};

inline void PrintTo(const TTypingCase& row, std::ostream* out) { *out << row.Name; }

inline TNumberField& FieldOf(TMainWindow& window, TFieldChoice choice) {
  switch (choice) {
    case fcOnHour3:
      return window.IntervalPanel(3).TimeField(ifOnHour);
    case fcOnMinute3:
      return window.IntervalPanel(3).TimeField(ifOnMinute);
    case fcOffHour3:
      return window.IntervalPanel(3).TimeField(ifOffHour);
    case fcStartHour:
      return window.StartTimePanel().HourField();
    case fcStartMinute:
      return window.StartTimePanel().MinuteField();
    case fcCorrection:
      return window.CorrectionPanel().CorrectionField();
  }
  throw std::logic_error("no such field");
}

// The notifications of the panel the field belongs to.
inline int PanelPasses(const TPassCounts& counts, TFieldChoice choice) {
  if (choice == fcCorrection) return counts.FromCorrection;
  if (choice == fcStartHour || choice == fcStartMinute) return counts.FromStartTime;
  return counts.FromIntervals;
}

// The defaults with the field's setting at `value`.
inline TTimerSettings SettingsWith(TFieldChoice choice, int value) {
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

namespace typing_keys {
const std::string SelectAll(1, KeySelectAll);
const std::string Home(1, KeyHome);
const std::string Left(1, KeyLeft);
const std::string Back(1, KeyBackspace);
const std::string Del(1, KeyDelete);
// Empties the field: it shows its refill "0", caret after it.
const std::string Empty = SelectAll + "42" + SelectAll + Back;
}  // namespace typing_keys

inline std::vector<TTypingCase> IntervalFieldCases() {
  using namespace typing_keys;
  return {
      {"DigitReplacesSelection", fcOnHour3, "", SelectAll + "7", "7", 1, 1, 7},
      {"SecondDigit", fcOnHour3, SelectAll + "1", "2", "12", 2, 1, 12},
      {"HourClampedTo23", fcOnHour3, SelectAll + "2", "4", "23", 2, 1, 23},
      {"OffHourClampedTo23", fcOffHour3, SelectAll + "9", "9", "23", 2, 1, 23},
      // The panel's own write of the clamp keeps the caret where the typing left it.
      {"ClampKeepsTheCaret", fcOnHour3, SelectAll + "5" + Home, "7", "23", 1, 1, 23},
      {"MinuteNinetyNineIs59", fcOnMinute3, "", SelectAll + "99", "59", 2, 2, 59},
      // Leading zeros give way to the digits typed after them.
      {"ZeroThenTwelve", fcOnHour3, "", "12", "12", 2, 2, 12},
      {"ZeroFiveThenThree", fcOnMinute3, SelectAll + "05", "3", "53", 2, 1, 53},
      {"ZeroZeroThenSeven", fcOnMinute3, SelectAll + "00", "7", "07", 2, 1, 7},
      {"ZeroNineThenNineIs23", fcOnHour3, SelectAll + "09", "9", "23", 2, 1, 23},
      {"ZeroTypedInFront", fcOnMinute3, SelectAll + "12" + Home, "0", "12", 0, 1, 12},
      {"ThirdDigitAfterTwoRefused", fcOnHour3, SelectAll + "1", "05", "10", 2, 1, 10},
      {"LetterRefused", fcOnHour3, SelectAll + "1", "a", "1", 1, 0, 1},
      // A refused change leaves the caret and the selection as they were.
      {"LetterBeforeDigitRefused", fcOnMinute3, SelectAll + "5" + Home, "x", "5", 0, 0, 5},
      {"LetterThenDigitBeforeDigit", fcOnHour3, SelectAll + "5" + Home, "a1", "15", 1, 1, 15},
      {"LetterKeepsSelection", fcOnMinute3, SelectAll + "12" + SelectAll, "a", "12", 2, 0, 12,
       "12"},
      {"SignRefused", fcOnMinute3, SelectAll + "4", "-", "4", 1, 0, 4},
      {"ThirdDigitNotTaken", fcOnMinute3, SelectAll + "12", "3", "12", 2, 0, 12},
      {"BackspaceOneDigit", fcOnMinute3, SelectAll + "45", Back, "4", 1, 1, 4},
      {"BackspaceToEmptyRefillsZeroAndCounts", fcOnMinute3, SelectAll + "45", Back + Back, "0", 1,
       2, 0},
      {"DeleteSelectionRefillsZeroAndCounts", fcOnMinute3, SelectAll + "30", SelectAll + Del, "0",
       1, 1, 0},
      // The "0" of an emptied field gives way to what is typed, wherever the caret stands.
      {"EmptiedHomeFive", fcOnHour3, Empty + Home, "5", "5", 1, 1, 5},
      {"EmptiedMinuteThree", fcOnMinute3, Empty, "3", "3", 1, 1, 3},
      {"EmptiedThenTwelve", fcOnHour3, Empty, "12", "12", 2, 2, 12},
      {"EmptiedLetterKeepsRefill", fcOnMinute3, Empty + Home, "a7", "7", 1, 1, 7},
      // So does any field's lone "0", to digits: a click left of it, then 5, gives 5.
      {"FreshZeroHomeFive", fcOnHour3, Home, "5", "5", 1, 1, 5},
      {"FreshZeroThenSeven", fcOnMinute3, "", "7", "7", 1, 1, 7},
      {"ZeroLeftByDeleteGivesWay", fcOnHour3, SelectAll + "10" + Home + Del, "4", "4", 1, 1, 4},
      // A paste the field cannot take whole is refused whole.
      {"PasteTooLongRefused", fcOnMinute3, SelectAll + "12" + SelectAll, Pasted("123"), "12", 2, 0,
       12, "12"},
      {"PasteWithLetterRefused", fcOnHour3, SelectAll + "1", Pasted("2a"), "1", 1, 0, 1},
      {"PasteIntoFreshZero", fcOffHour3, Home, Pasted("21"), "21", 2, 1, 21},
  };
}

inline std::vector<TTypingCase> StartFieldCases() {
  using namespace typing_keys;
  return {
      {"HourTwo", fcStartHour, "", "2", "2", 1, 1, 2},
      {"FreshHourHomeFive", fcStartHour, Home, "5", "5", 1, 1, 5},
      {"HourTwentyFiveIs23", fcStartHour, "", "25", "23", 2, 2, 23},
      {"MinuteNineNineNine", fcStartMinute, "", "999", "59", 2, 3, 59},
      {"LeadingZerosCount", fcStartMinute, "", SelectAll + "007", "007", 3, 3, 7},
      {"SignInMiddleRefused", fcStartHour, SelectAll + "12" + Left, "-", "12", 1, 0, 12},
      {"LetterRefused", fcStartMinute, SelectAll + "3", "q", "3", 1, 0, 3},
      {"ClearedHourRefillsZeroAndCounts", fcStartHour, SelectAll + "15", SelectAll + Back, "0", 1,
       1, 0},
      {"EmptiedHourNineteen", fcStartHour, Empty, "19", "19", 2, 2, 19},
      {"EmptiedMinuteFive", fcStartMinute, Empty, "5", "5", 1, 1, 5},
      {"PasteTooLongRefused", fcStartHour, SelectAll + "12" + SelectAll, Pasted("1234"), "12", 2, 0,
       12, "12"},
      {"PasteAfterTextTooLongRefused", fcStartMinute, SelectAll + "5", Pasted("555"), "5", 1, 0, 5},
      {"PasteIntoFreshZero", fcStartMinute, "", Pasted("45"), "45", 2, 1, 45},
  };
}

inline std::vector<TTypingCase> CorrectionFieldCases() {
  using namespace typing_keys;
  return {
      {"Decimal999", fcCorrection, "", SelectAll + "999", "999", 3, 3, 999},
      {"MinusNinetyNine", fcCorrection, "", SelectAll + "-99", "-99", 3, 3, -99},
      {"PlusFive", fcCorrection, "", SelectAll + "+5", "+5", 2, 2, 5},
      {"DollarLowerHex", fcCorrection, "", SelectAll + "$ff", "$ff", 3, 3, 255},
      {"DollarUpperHex", fcCorrection, "", SelectAll + "$FF", "$FF", 3, 3, 255},
      {"ZeroXHex", fcCorrection, "", SelectAll + "0xf", "0xf", 3, 3, 15},
      {"UpperZeroXHex", fcCorrection, "", SelectAll + "0XA", "0XA", 3, 3, 10},
      {"DollarA", fcCorrection, "", SelectAll + "$a", "$a", 2, 2, 10},
      {"MinusBeforeZero", fcCorrection, "", Home + "-", "-0", 1, 1, 0},
      {"LoneMinusCountsAsZero", fcCorrection, SelectAll + "5", SelectAll + "-", "-", 1, 1, 0},
      {"LoneDollarCountsAsZero", fcCorrection, SelectAll + "77", SelectAll + "$", "$", 1, 1, 0},
      {"MinusThenFive", fcCorrection, SelectAll + "-", "5", "-5", 2, 1, -5},
      {"LoneLetterRefused", fcCorrection, SelectAll + "8", SelectAll + "a", "8", 1, 0, 8, "8"},
      {"SecondSignRefused", fcCorrection, SelectAll + "-", "-", "-", 1, 0, 0},
      {"XAfterOtherDigitRefused", fcCorrection, SelectAll + "1", "x", "1", 1, 0, 1},
      {"HexLetterWithoutPrefixRefused", fcCorrection, SelectAll + "1", "f", "1", 1, 0, 1},
      {"FourthCharacterNotTaken", fcCorrection, SelectAll + "100", "0", "100", 3, 0, 100},
      {"ClearedRefillsZeroAndCounts", fcCorrection, SelectAll + "42", Back + Back, "0", 1, 2, 0},
      {"EmptiedMinusTwelve", fcCorrection, Empty, "-12", "-12", 3, 3, -12},
      {"Emptied999", fcCorrection, Empty, "999", "999", 3, 3, 999},
      {"EmptiedHomeMinusSeven", fcCorrection, Empty + Home, "-7", "-7", 2, 2, -7},
      {"EmptiedThenRefillAgain", fcCorrection, Empty + "5" + Back, "-", "-", 1, 1, 0},
      {"FreshZeroHomeFive", fcCorrection, Home, "5", "5", 1, 1, 5},
      {"PasteTooLongRefused", fcCorrection, SelectAll + "5" + SelectAll, Pasted("0x1f"), "5", 1, 0,
       5, "5"},
      {"PasteAfterTextTooLongRefused", fcCorrection, SelectAll + "12", Pasted("34"), "12", 2, 0,
       12},
      {"PasteFitsStands", fcCorrection, SelectAll + "5" + SelectAll, Pasted("-12"), "-12", 3, 1,
       -12},
      {"PasteHexIntoFreshZero", fcCorrection, SelectAll, Pasted("$1f"), "$1f", 3, 1, 31},
  };
}

struct TStatusCase {
  std::string Name;
  std::string On;  // "HHMM"
  std::string Off;
  int Weekday;  // -1: none ticked
  TIntervalStatus Status;
};

inline void PrintTo(const TStatusCase& row, std::ostream* out) { *out << row.Name; }

inline std::vector<TStatusCase> StatusCases() {
  return {
      {"EqualTimesMonday", "0000", "0000", 0, stOnEqualsOff},
      {"MorningTuesday", "0730", "0815", 1, stOnBeforeOff},
      {"OvernightFriday", "2200", "0600", 4, stOnAfterOff},
      {"NoDayTicked", "0730", "0815", -1, stNoDays},
  };
}

// Enters a status case into `panel`: `type(field, keys)` types into one of
// its time fields, `click(weekday)` clicks one of its day boxes.
inline void EnterStatusCase(const TStatusCase& row,
                            const std::function<void(TIntervalField, const std::string&)>& type,
                            const std::function<void(int weekday)>& click) {
  const std::string selectAll(1, KeySelectAll);
  type(ifOnHour, selectAll + row.On.substr(0, 2));
  type(ifOnMinute, selectAll + row.On.substr(2));
  type(ifOffHour, selectAll + row.Off.substr(0, 2));
  type(ifOffMinute, selectAll + row.Off.substr(2));
  if (row.Weekday >= 0) click(row.Weekday);
}

// Runs one case on a started window: `type` sends keys to the case's field
// as the backend's keyboard would, `shown` reads back the field's text and
// caret as the backend's control holds them.
inline void ExpectTypingCase(TMainWindow& window, const TTypingCase& row,
                             const std::function<void(const std::string& keys)>& type,
                             const std::function<TShownField()>& shown) {
  type(row.Prepare);
  const int passesBefore = PanelPasses(window.PassCounts(), row.Field);
  const int rebuildsBefore = window.PassCounts().CodeRebuilds;

  type(row.Keys);

  EXPECT_EQ(shown(), (TShownField{row.Text, row.Caret, row.Selected}));
  EXPECT_EQ(PanelPasses(window.PassCounts(), row.Field) - passesBefore, row.Passes);
  EXPECT_EQ(window.PassCounts().CodeRebuilds - rebuildsBefore, row.Passes);
  const TTimerSettings expected = SettingsWith(row.Field, row.Value);
  EXPECT_EQ(window.CodeLine().Text(), SummaryText(ValueTexts(expected)));
  EXPECT_EQ(window.Code().Lines, MakeCode(BuildEepromImage(expected)).Lines);
  if (row.Field == fcCorrection) {
    EXPECT_EQ(window.CorrectionPanel().SecondsLabel().Caption(),
              SecondsText(CorrectionSecondsPerDay(expected.Correction)));
  }
}

}  // namespace weektimer::testing
