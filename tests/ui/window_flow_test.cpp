// The update flow of the window on the fake toolkit: start-up, which steps
// each kind of change runs, nested notifications, the status pictures, and
// the layout and Tab order the window gives its toolkit.
#include <set>
#include <tuple>

#include "tests/support/case_name.h"
#include "tests/ui/fake_window_fixture.h"
#include "tests/ui/key_sequence.h"
#include "tests/ui/typing_cases.h"

namespace weektimer::testing {
namespace {

// Positions at which two texts (or two lists of lines) of equal length differ.
template <class TSequence>
std::set<std::size_t> Differences(const TSequence& a, const TSequence& b) {
  std::set<std::size_t> at;
  // A length mismatch fails the test here but does not stop it, so the loop below stays within the
  // shorter of the two. The surplus tail adds no positions to the set.
  EXPECT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) at.insert(i);
  return at;
}

// Both ends belong to the range: Range(3, 5) is {3, 4, 5}. With first above last the set is empty.
std::set<std::size_t> Range(std::size_t first, std::size_t last) {
  std::set<std::size_t> range;
  for (std::size_t i = first; i <= last; ++i) range.insert(i);
  return range;
}

// One key character as a string, so it can be put in front of other keys. What is typed after it
// replaces the text the field had.
const std::string SelectAll(1, KeySelectAll);

using UpdateFlowTest = TFakeWindowTest;

TEST_F(UpdateFlowTest, StartUpShowsZeroThenDefaultsWithoutShortCode) {
  // No start-up timer has run at this point, so these checks pin the state before the first pass.
  // They have to stand before StartUp().
  EXPECT_EQ(SummaryLine(), "0");
  EXPECT_TRUE(window_->Code().Empty());
  EXPECT_EQ(window_->PassCounts().CodeLineChanges, 0);
  EXPECT_EQ(window_->IntervalPanel(1).IntervalText(itOnTime), "");
  EXPECT_EQ(window_->StartTimePanel().StartTimeText(), "");
  EXPECT_EQ(window_->CorrectionPanel().CorrectionText(), "");

  // Every state the summary line passes through holds either no code or a whole one.
  std::vector<std::size_t> codeSizes;
  // The watch has to be set before StartUp(), or the early changes of the line go unrecorded. It
  // notes the size of the code at each change of the line, not just at the end.
  Fake(window_->CodeLine()).Watch([&] { codeSizes.push_back(CodeText(window_->Code()).size()); });
  StartUp();
  toolkit_.RunFor(1000);  // any timer that could still fire has done so
  EXPECT_EQ(toolkit_.PendingTimers(), 0);

  const TPassCounts& counts = window_->PassCounts();
  EXPECT_EQ(counts.FromIntervals, 8);
  // Each interval pass runs on into the start time and correction steps, so the eight interval
  // passes alone account for eight here. A pass started by the weekday list would make it nine.
  EXPECT_EQ(counts.FromStartTime, 8);  // the weekday timer started none
  EXPECT_EQ(counts.FromCorrection, 8);
  EXPECT_EQ(counts.CodeRebuilds, 1);
  // Eight passes change the line eight times. The first seven leave the code empty, and the last
  // brings the single rebuild counted above, at full size.
  EXPECT_EQ(codeSizes, (std::vector<std::size_t>{0, 0, 0, 0, 0, 0, 0, CodeTextSize}));
  EXPECT_EQ(SummaryLine(), SummaryOf({}));
  EXPECT_EQ(SummaryLine().size(), SummaryTextLength);
  EXPECT_EQ(CodeLines(), CodeOf({}));
  EXPECT_EQ(window_->StartTimePanel().WeekdayList().Selected(), 0);
  // On and off times are equal at the start, yet the status is stNoDays: without a ticked day the
  // times do not decide the picture. Panels are numbered from 1.
  for (int k = 1; k <= IntervalCount; ++k)
    EXPECT_EQ(window_->IntervalPanel(k).ShownStatus(), stNoDays) << "panel " << k;
}

TEST_F(UpdateFlowTest, IntervalChangeRunsWholePassAndTouchesItsRecordOnly) {
  StartUp();
  const auto summary = SummaryLine();
  const auto code = CodeLines();
  // A copy on purpose: the counts are subtracted from later ones, so this baseline must not move
  // with the window's own counters.
  const TPassCounts before = window_->PassCounts();

  // One key is one change of the field and so one pass. The fresh "0" gives way to the 5, so no
  // select-all is needed.
  Type(window_->IntervalPanel(3).TimeField(ifOnMinute), "5");

  const TPassCounts& after = window_->PassCounts();
  // A change in an interval goes through the whole chain: intervals, start time, correction, and
  // one rebuild at the end. Each counter therefore rises by exactly one.
  EXPECT_EQ(after.FromIntervals - before.FromIntervals, 1);
  EXPECT_EQ(after.FromStartTime - before.FromStartTime, 1);
  EXPECT_EQ(after.FromCorrection - before.FromCorrection, 1);
  EXPECT_EQ(after.CodeRebuilds - before.CodeRebuilds, 1);
  // Interval 3's on time is characters 26..29 of the line ("0005"), and
  // EEPROM bytes 8..9: the second data record, line 2 of the code.
  EXPECT_EQ(Differences(summary, SummaryLine()), (std::set<std::size_t>{29}));
  EXPECT_EQ(Differences(code, CodeLines()), (std::set<std::size_t>{2}));
  TTimerSettings expected;
  // Settings count intervals from 0 and panels from 1, so panel 3 is Intervals[2].
  expected.Intervals[2].OnMinute = 5;
  EXPECT_EQ(CodeLines(), CodeOf(expected));
}

TEST_F(UpdateFlowTest, WeekdayChoiceRunsFromStartTimeStepAndChangesWeekdayOnly) {
  StartUp();
  const auto summary = SummaryLine();
  const auto code = CodeLines();
  const TPassCounts before = window_->PassCounts();

  // The choice has to be made as a user makes it. The program's own SetSelected raises nothing
  // under the toolkit's rules, so no pass would follow.
  Fake(window_->StartTimePanel().WeekdayList()).Choose(6);

  const TPassCounts& after = window_->PassCounts();
  EXPECT_EQ(window_->StartTimePanel().StartWeekday(), 6u);
  // The chain is entered at the start time step, so the interval counter must stand still while
  // the two later ones move.
  EXPECT_EQ(after.FromIntervals, before.FromIntervals);
  EXPECT_EQ(after.FromStartTime - before.FromStartTime, 1);
  EXPECT_EQ(after.FromCorrection - before.FromCorrection, 1);
  // The weekday text is characters 137..138: "00" becomes "06".
  EXPECT_EQ(Differences(summary, SummaryLine()), (std::set<std::size_t>{138}));
  EXPECT_EQ(Differences(code, CodeLines()), (std::set<std::size_t>{6}));
  TTimerSettings expected;
  expected.Start.StartWeekday = 6;
  EXPECT_EQ(CodeLines(), CodeOf(expected));
}

TEST_F(UpdateFlowTest, CorrectionChangeRunsLastStepsOnly) {
  StartUp();
  const auto summary = SummaryLine();
  const TPassCounts before = window_->PassCounts();

  Type(window_->CorrectionPanel().CorrectionField(), SelectAll + "7");

  const TPassCounts& after = window_->PassCounts();
  EXPECT_EQ(after.FromIntervals, before.FromIntervals);
  EXPECT_EQ(after.FromStartTime, before.FromStartTime);
  EXPECT_EQ(after.FromCorrection - before.FromCorrection, 1);
  // The correction is the last four characters. Zero steps read "8000" and seven read "7FF9", so
  // all four positions differ although the value moved by just 7.
  EXPECT_EQ(Differences(summary, SummaryLine()),
            Range(SummaryTextLength - 4, SummaryTextLength - 1));
  // The text is hexadecimal 8000 less the steps: 32768 - 7 = 32761, which is 7FF9.
  EXPECT_EQ(SummaryLine().substr(SummaryTextLength - 4), "7FF9");
  EXPECT_EQ(window_->CorrectionPanel().SecondsLabel().Caption(),
            SecondsText(CorrectionSecondsPerDay({7})));
}

TEST_F(UpdateFlowTest, TickAndUntickRunTwoPassesAndRestoreEverything) {
  StartUp();
  const auto summary = SummaryLine();
  const auto code = CodeLines();
  const int before = window_->PassCounts().FromIntervals;
  TFakeCheckBox& monday = Fake(window_->IntervalPanel(1).DayBox(0));

  // The first click ticks Monday. Both times are still 0000, so the status goes from stNoDays to
  // stOnEqualsOff; the second click takes it back.
  monday.Click();
  EXPECT_EQ(window_->IntervalPanel(1).IntervalText(itDays), "01");
  EXPECT_EQ(window_->IntervalPanel(1).ShownStatus(), stOnEqualsOff);
  monday.Click();

  EXPECT_EQ(window_->PassCounts().FromIntervals - before, 2);
  EXPECT_EQ(window_->IntervalPanel(1).ShownStatus(), stNoDays);
  EXPECT_EQ(SummaryLine(), summary);
  EXPECT_EQ(CodeLines(), code);
}

TEST_F(UpdateFlowTest, StartedCorrectionCountsAsZeroInLaterPasses) {
  StartUp();
  TFakeEntryField& correction = Fake(window_->CorrectionPanel().CorrectionField().Field());
  // Two edits: 5 replaces the "0", then the selected 5 is replaced by a lone minus, which the
  // field accepts as the start of a number.
  correction.Type(SelectAll + "5" + SelectAll + "-");
  // A change in another panel runs the correction step again. That step must read the lone minus
  // as zero and leave it in the field, or the user would lose a number half typed.
  Type(window_->IntervalPanel(2).TimeField(ifOffHour), "1");

  EXPECT_EQ(correction.Text(), "-");
  EXPECT_EQ(window_->CorrectionPanel().CorrectionText(), "8000");
  EXPECT_EQ(window_->CorrectionPanel().SecondsLabel().Caption(), "0");
  TTimerSettings expected;
  // The correction stays at its default here: the line must equal that of zero steps, with the off
  // hour as the one difference.
  expected.Intervals[1].OffHour = 1;
  EXPECT_EQ(SummaryLine(), SummaryOf(expected));
}

// TFakeWindowTest already brings the gtest base class, so the parameter comes through
// WithParamInterface. TestWithParam would add a second ::testing::Test base.
class StatusPictureTest : public TFakeWindowTest,
                          public ::testing::WithParamInterface<TStatusCase> {};

TEST_P(StatusPictureTest, ExactlyThePictureOfTheStatusIsVisible) {
  const TStatusCase& row = GetParam();
  StartUp();
  TIntervalPanel& panel = window_->IntervalPanel(5);
  // The times are typed first and the day clicked last. A click toggles, so the case relies on a
  // freshly started window with no day ticked; a weekday of -1 clicks nothing.
  EnterStatusCase(
      row,
      [&](TIntervalField field, const std::string& keys) { Type(panel.TimeField(field), keys); },
      [&](int weekday) { Fake(panel.DayBox(weekday)).Click(); });

  EXPECT_EQ(panel.ShownStatus(), row.Status);
  // Going through all four statuses catches a picture left visible from an earlier state as well
  // as a missing one. While the times are typed, the panel may pass through other statuses.
  for (auto status : {stNoDays, stOnEqualsOff, stOnBeforeOff, stOnAfterOff}) {
    EXPECT_EQ(panel.StatusPicture(status).Visible(), status == row.Status) << status;
    EXPECT_EQ(Fake(panel.StatusPicture(status)).Settings().BitmapResource,
              StatusBitmapResource(status));
  }
}

// The names CaseName gives must differ within one suite, as gtest requires, so a new row in
// StatusCases() needs a name of its own.
INSTANTIATE_TEST_SUITE_P(Statuses, StatusPictureTest, ::testing::ValuesIn(StatusCases()), CaseName);

// Settings the window shows (from a loaded file) stand as they are, also in
// a field whose caret stands before its lone "0".
TEST_F(UpdateFlowTest, ShownSettingsStandWhereverTheCaretIs) {
  StartUp();
  TTimerSettings settings;
  settings.Intervals[2].OnMinute = 50;
  settings.Start.StartHour = 10;
  settings.Correction.CorrectionSteps = 100;
  // Home puts the caret before the "0", where a typed digit replaces it. A "50" in that field
  // looks just like a 5 typed before the "0", which the typing rule would cut to "5". The values
  // 50, 10 and 100 all end in 0 to provoke this.
  for (TNumberField* field :
       {&window_->IntervalPanel(3).TimeField(ifOnMinute), &window_->StartTimePanel().HourField(),
        &window_->CorrectionPanel().CorrectionField()})
    Fake(field->Field()).Type(std::string(1, KeyHome));
  window_->ShowSettings(settings);
  EXPECT_EQ(window_->IntervalPanel(3).TimeField(ifOnMinute).Field().Text(), "50");
  EXPECT_EQ(window_->StartTimePanel().HourField().Field().Text(), "10");
  EXPECT_EQ(window_->CorrectionPanel().CorrectionField().Field().Text(), "100");
  EXPECT_EQ(SummaryLine(), SummaryOf(settings));
}

TEST_F(UpdateFlowTest, WindowGivesItsToolkitTheFixedLayout) {
  const TWindowSettings& window = Fake(window_->Window()).Settings();
  EXPECT_EQ(window.OuterSize, (TSize{985, 460}));
  // Centred on the 1280 x 800 screen, the half pixel dropped.
  ASSERT_EQ(toolkit_.ScreenSize, (TSize{1280, 800}));
  // (1280 - 985) / 2 is 147.5 and becomes 147; (800 - 460) / 2 is exactly 170. Both hold for this
  // screen size alone, hence the ASSERT before them.
  EXPECT_EQ(window.Left, 147);
  EXPECT_EQ(window.Top, 170);
  EXPECT_EQ(window.Caption, WindowCaption());
  EXPECT_TRUE(window.Caption.starts_with("Калькулятор для недельного таймера на 8 интервалов "));
  EXPECT_EQ(window.IconResource, "ICON0");
  EXPECT_EQ(Fake(window_->Window()).Shows(), 1);

  const TEntryFieldSettings& codeLine = Fake(window_->CodeLine()).Settings();
  EXPECT_TRUE(codeLine.ReadOnly);
  EXPECT_EQ(std::vector<int>(
                {codeLine.Rect.Left, codeLine.Rect.Top, codeLine.Rect.Width, codeLine.Rect.Height}),
            std::vector<int>({10, 360, 950, 25}));
  EXPECT_EQ(codeLine.Font.Name, "Arial Narrow");
  EXPECT_EQ(codeLine.Font.PointSize, 12);
  EXPECT_FALSE(codeLine.Font.Bold);
  EXPECT_EQ(codeLine.Alignment, taCenter);
  EXPECT_EQ(Fake(window_->SaveButton()).Settings().Font.Name, "MS Sans Serif");

  const auto* panel8 = dynamic_cast<const TFakeGroupBox*>(
      Fake(window_->IntervalPanel(8).TimeField(ifOnHour).Field()).Parent());
  ASSERT_NE(panel8, nullptr);
  const TRect box = panel8->Settings().Rect;
  // The last panel ends at 845 + 115 = 960, the same right edge as the summary line, 10 + 950.
  // Changing one width means changing the other to keep them flush.
  EXPECT_EQ(std::vector<int>({box.Left, box.Top, box.Width, box.Height}),
            std::vector<int>({845, 10, 115, 295}));
  EXPECT_EQ(panel8->Settings().Caption, "Интервал 8");
  // The buttons in the strip right of the save button, in its font.
  for (auto* button : {&window_->SaveButton(), &window_->OpenButton(), &window_->WriteButton()})
    EXPECT_EQ(Fake(*button).Settings().Font.Name, "MS Sans Serif");
  const auto& open = Fake(window_->OpenButton()).Settings();
  EXPECT_EQ(std::vector<int>({open.Rect.Left, open.Rect.Top, open.Rect.Width, open.Rect.Height}),
            std::vector<int>({265, 395, 170, 20}));
  EXPECT_EQ(open.Caption, "Загрузить из файла…");
  // The open button ends at 265 + 170 = 435, so this one starts ten pixels after it. Both stand
  // ten pixels below the summary line, which ends at 360 + 25 = 385.
  const auto& write = Fake(window_->WriteButton()).Settings();
  EXPECT_EQ(
      std::vector<int>({write.Rect.Left, write.Rect.Top, write.Rect.Width, write.Rect.Height}),
      std::vector<int>({445, 395, 215, 20}));
  EXPECT_EQ(write.Caption, "Записать в файл прошивки…");
}

// Every interval panel says what its fields and boxes are.
TEST_F(UpdateFlowTest, EveryIntervalPanelLabelsItsFieldsAndDays) {
  for (int n = 1; n <= IntervalCount; ++n) {
    const auto* panel = Fake(window_->IntervalPanel(n).TimeField(ifOnHour).Field()).Parent();
    ASSERT_NE(panel, nullptr);
    // The bold mark is added to the caption, so one comparison checks the wording, the font weight
    // and the order of the labels. Children that are not labels fail the cast and are skipped.
    std::vector<std::string> captions;
    for (const auto* child : panel->Children())
      if (const auto* label = dynamic_cast<const TFakeLabel*>(child))
        captions.push_back(label->Caption() + (label->Settings().Font.Bold ? " (bold)" : ""));
    EXPECT_EQ(captions,
              (std::vector<std::string>{"Включить в (bold)", "часов", "минут", "Отключить в (bold)",
                                        "часов", "минут", "П", "В", "С", "Ч", "П", "С", "В"}))
        << "interval " << n;
  }
}

// The list's position is the weekday the image holds: Monday first.
TEST_F(UpdateFlowTest, WeekdayListNamesTheDaysMondayFirst) {
  // Position 0 is Monday and position 6 Sunday, so reordering the names would silently change the
  // weekday written to the code.
  EXPECT_EQ(Fake(window_->StartTimePanel().WeekdayList()).Items(),
            (std::vector<std::string>{"Понедельник", "Вторник", "Среда", "Четверг", "Пятница",
                                      "Суббота", "Воскресенье"}));
}

TEST_F(UpdateFlowTest, TabGoesThroughPanelsLeftToRightThenTheButtonsThenTheSummary) {
  const TFakeWindow& window = Fake(window_->Window());
  auto next = [&](TControl& from) { return window.NextTabStop(from); };
  TIntervalPanel& first = window_->IntervalPanel(1);
  // Checked at the joints: within a panel, from times to days, from one panel to the next, and
  // from the last panel to the start time. The addresses are compared, so it must be the very same
  // control.
  EXPECT_EQ(next(first.TimeField(ifOnHour).Field()), &first.TimeField(ifOnMinute).Field());
  EXPECT_EQ(next(first.TimeField(ifOffMinute).Field()), &first.DayBox(0));
  EXPECT_EQ(next(first.DayBox(6)), &window_->IntervalPanel(2).TimeField(ifOnHour).Field());
  EXPECT_EQ(next(window_->IntervalPanel(8).DayBox(6)), &window_->StartTimePanel().WeekdayList());
  EXPECT_EQ(next(window_->CorrectionPanel().CorrectionField().Field()), &window_->SaveButton());
  EXPECT_EQ(next(window_->SaveButton()), &window_->OpenButton());
  EXPECT_EQ(next(window_->OpenButton()), &window_->WriteButton());
  // The summary line last: only read, but its text is copied from there.
  EXPECT_EQ(next(window_->WriteButton()), &window_->CodeLine());
  // The order is a ring: after the last stop, Tab returns to the first field of panel 1.
  EXPECT_EQ(next(window_->CodeLine()), &first.TimeField(ifOnHour).Field());
}

}  // namespace
}  // namespace weektimer::testing
