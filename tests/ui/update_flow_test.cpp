// The update flow on the real window: start-up, which steps each kind of
// change runs, nested notifications, and the status pictures.
#include <QClipboard>
#include <QFontInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <set>
#include <tuple>

#include "tests/ui/window_fixture.h"

namespace weektimer::testing {
namespace {

// Positions at which two texts of equal length differ.
std::set<std::size_t> Differences(const std::string& a, const std::string& b) {
  // The size check is an EXPECT, which lets the function go on after a mismatch, so the loop stops
  // at the shorter text instead of reading past its end. Positions count from zero.
  std::set<std::size_t> at;
  EXPECT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) at.insert(i);
  return at;
}

// The same comparison for whole lines: the result holds zero-based line numbers, so {2} means that
// only the third line differs.
std::set<std::size_t> ChangedLines(const std::vector<std::string>& a,
                                   const std::vector<std::string>& b) {
  std::set<std::size_t> at;
  EXPECT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) at.insert(i);
  return at;
}

// The next control that Tab gives the focus to.
QWidget* NextTabStop(QWidget* widget) {
  // Qt keeps the focus chain as a ring, so the walk ends at the latest when it is back at the
  // start; a widget with no other Tab stop in its ring gets itself returned. Only the focus policy
  // is looked at, so labels and group boxes that Tab passes over are skipped.
  QWidget* next = widget->nextInFocusChain();
  while (next != widget && !(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
  return next;
}

// Both ends belong to the range: Range(6, 9) is {6, 7, 8, 9}. A first above last gives an empty
// set.
std::set<std::size_t> Range(std::size_t first, std::size_t last) {
  std::set<std::size_t> range;
  for (std::size_t i = first; i <= last; ++i) range.insert(i);
  return range;
}

using UpdateFlowTest = TWindowTest;

TEST_F(UpdateFlowTest, StartUpShowsZeroThenDefaultsWithoutShortCode) {
  // The state before StartUp(): the line already shows "0", but that text does not count as a
  // change, and the panels have not built their texts yet.
  EXPECT_EQ(SummaryLine(), "0");
  EXPECT_TRUE(window_->Code().Empty());
  EXPECT_EQ(window_->PassCounts().CodeLineChanges, 0);
  EXPECT_EQ(window_->IntervalPanel(1).IntervalText(itOnTime), "");
  EXPECT_EQ(window_->StartTimePanel().StartTimeText(), "");
  EXPECT_EQ(window_->CorrectionPanel().CorrectionText(), "");

  // Every state the summary line passes through holds either no code or a whole one.
  std::vector<std::size_t> codeSizes;
  // textChanged comes once for each new text of the line, so the vector gets one entry per state,
  // with the size the code has at that moment. The connection must stand before StartUp(), or the
  // first states would be missed.
  QObject::connect(LineEdit(window_->CodeLine()), &QLineEdit::textChanged,
                   [&] { codeSizes.push_back(CodeText(window_->Code()).size()); });
  StartUp();
  QTest::qWait(150);  // any timer that could still fire has done so

  const TPassCounts& counts = window_->PassCounts();
  // The three counts are equal because a pass begun at the intervals runs on through the start
  // time and the correction. A pass started by the weekday timer would make the next two counts 9
  // and the rebuilds 2.
  EXPECT_EQ(counts.FromIntervals, 8);
  EXPECT_EQ(counts.FromStartTime, 8);  // the weekday timer started none
  EXPECT_EQ(counts.FromCorrection, 8);
  EXPECT_EQ(counts.CodeRebuilds, 1);
  // Seven texts pass without a code; when the handler sees the eighth, the code is already whole.
  // This is how the single rebuild above shows from outside.
  EXPECT_EQ(codeSizes, (std::vector<std::size_t>{0, 0, 0, 0, 0, 0, 0, CodeTextSize}));
  EXPECT_EQ(SummaryLine(), SummaryOf({}));
  EXPECT_EQ(SummaryLine().size(), SummaryTextLength);
  EXPECT_EQ(CodeLines(), CodeOf({}));
  EXPECT_EQ(window_->StartTimePanel().WeekdayList().Selected(), 0);
  for (int k = 1; k <= IntervalCount; ++k)
    EXPECT_EQ(window_->IntervalPanel(k).ShownStatus(), stNoDays) << "panel " << k;
}

TEST_F(UpdateFlowTest, IntervalChangeRunsWholePassAndTouchesItsRecordOnly) {
  StartUp();
  const auto summary = SummaryLine();
  const auto code = CodeLines();
  // A copy, not a reference: it has to keep the old numbers while the window goes on counting.
  const TPassCounts before = window_->PassCounts();

  // A single key, because every accepted key is a notification of its own; two digits would give
  // differences of 2 below.
  TypeKeys(LineEdit(window_->IntervalPanel(3).TimeField(ifOnMinute)), "5");

  const TPassCounts& after = window_->PassCounts();
  EXPECT_EQ(after.FromIntervals - before.FromIntervals, 1);
  EXPECT_EQ(after.FromStartTime - before.FromStartTime, 1);
  EXPECT_EQ(after.FromCorrection - before.FromCorrection, 1);
  EXPECT_EQ(after.CodeRebuilds - before.CodeRebuilds, 1);
  // Interval 3's on time is characters 26..29 of the line ("0005"), and
  // EEPROM bytes 8..9: the second data record, line 2 of the code.
  EXPECT_EQ(Differences(summary, SummaryLine()), (std::set<std::size_t>{29}));
  // Each record of the Intel HEX text ends with its own checksum, so the changed byte and the
  // checksum that follows from it stay within one line.
  EXPECT_EQ(ChangedLines(code, CodeLines()), (std::set<std::size_t>{2}));
  TTimerSettings expected;
  // Panels are numbered from 1 and the settings from 0, so panel 3 is Intervals[2].
  expected.Intervals[2].OnMinute = 5;
  EXPECT_EQ(CodeLines(), CodeOf(expected));
}

TEST_F(UpdateFlowTest, WeekdayChoiceRunsFromStartTimeStepAndChangesWeekdayOnly) {
  StartUp();
  const auto summary = SummaryLine();
  const auto code = CodeLines();
  const TPassCounts before = window_->PassCounts();

  // End goes to the last of the seven days in one step and so makes one choice. Walking there with
  // the Down key would notify once per day passed, and the differences of 1 below would fail.
  QTest::keyClick(ComboBox(window_->StartTimePanel().WeekdayList()), Qt::Key_End);

  const TPassCounts& after = window_->PassCounts();
  EXPECT_EQ(window_->StartTimePanel().StartWeekday(), 6u);
  // The interval step must not run again here: the pass enters at the start time and reuses the
  // interval texts built earlier.
  EXPECT_EQ(after.FromIntervals, before.FromIntervals);
  EXPECT_EQ(after.FromStartTime - before.FromStartTime, 1);
  EXPECT_EQ(after.FromCorrection - before.FromCorrection, 1);
  // The weekday text is characters 137..138: "00" becomes "06".
  EXPECT_EQ(Differences(summary, SummaryLine()), (std::set<std::size_t>{138}));
  EXPECT_EQ(ChangedLines(code, CodeLines()), (std::set<std::size_t>{6}));
  TTimerSettings expected;
  expected.Start.StartWeekday = 6;
  EXPECT_EQ(CodeLines(), CodeOf(expected));
}

TEST_F(UpdateFlowTest, CorrectionChangeRunsLastStepsOnly) {
  StartUp();
  const auto summary = SummaryLine();
  const TPassCounts before = window_->PassCounts();

  // Selecting the text changes nothing and so notifies nobody; only the "7" that replaces the
  // selection starts a pass.
  TypeKeys(LineEdit(window_->CorrectionPanel().CorrectionField()),
           std::string(1, KeySelectAll) + "7");

  const TPassCounts& after = window_->PassCounts();
  EXPECT_EQ(after.FromIntervals, before.FromIntervals);
  EXPECT_EQ(after.FromStartTime, before.FromStartTime);
  EXPECT_EQ(after.FromCorrection - before.FromCorrection, 1);
  // The correction is the last four characters, counted down from hexadecimal 8000 for zero: 8000
  // less 7 is 7FF9. The borrow runs through all the digits, so all four positions differ and the
  // whole range is expected.
  EXPECT_EQ(Differences(summary, SummaryLine()),
            Range(SummaryTextLength - 4, SummaryTextLength - 1));
  EXPECT_EQ(SummaryLine().substr(SummaryTextLength - 4), "7FF9");
}

TEST_F(UpdateFlowTest, TickAndUntickRunTwoPassesAndRestoreEverything) {
  StartUp();
  const auto summary = SummaryLine();
  const auto code = CodeLines();
  const int before = window_->PassCounts().FromIntervals;
  QCheckBox* monday = CheckBox(window_->IntervalPanel(1).DayBox(0));

  QTest::mouseClick(monday, Qt::LeftButton);
  // The box of day 0 sets the lowest bit of the day text. With a day ticked the times decide the
  // status, and the untouched defaults are equal; without one, stNoDays wins whatever the times
  // are.
  EXPECT_EQ(window_->IntervalPanel(1).IntervalText(itDays), "01");
  EXPECT_EQ(window_->IntervalPanel(1).ShownStatus(), stOnEqualsOff);
  QTest::mouseClick(monday, Qt::LeftButton);

  EXPECT_EQ(window_->PassCounts().FromIntervals - before, 2);
  EXPECT_EQ(window_->IntervalPanel(1).ShownStatus(), stNoDays);
  EXPECT_EQ(SummaryLine(), summary);
  EXPECT_EQ(CodeLines(), code);
}

TEST_F(UpdateFlowTest, StartedCorrectionCountsAsZeroInLaterPasses) {
  StartUp();
  QLineEdit* correction = LineEdit(window_->CorrectionPanel().CorrectionField());
  // The 5 comes first so that the lone "-" has a value to displace. Were the 5 kept, the text
  // below would be 7FFB instead of 8000.
  TypeKeys(correction, std::string(1, KeySelectAll) + "5" + KeySelectAll + "-");
  // A change in another panel makes the window read the correction again while its field still
  // holds only the sign.
  TypeKeys(LineEdit(window_->IntervalPanel(2).TimeField(ifOffHour)), "1");

  EXPECT_EQ(correction->text(), "-");
  EXPECT_EQ(window_->CorrectionPanel().CorrectionText(), "8000");
  EXPECT_EQ(window_->CorrectionPanel().SecondsLabel().Caption(), "0");
  TTimerSettings expected;
  expected.Intervals[1].OffHour = 1;
  EXPECT_EQ(SummaryLine(), SummaryOf(expected));
}

class StatusPictureTest : public TWindowTest, public ::testing::WithParamInterface<TStatusCase> {};

TEST_P(StatusPictureTest, ExactlyThePictureOfTheStatusIsVisible) {
  const TStatusCase& row = GetParam();
  StartUp();
  TIntervalPanel& panel = window_->IntervalPanel(5);
  // The row is entered as a user would do it. For OvernightFriday that is 22, 00, 06 and 00 into
  // the time fields, then a click on box 4: on at 22:00 is later than off at 06:00, so
  // stOnAfterOff. A weekday of -1 clicks no box.
  EnterStatusCase(
      row,
      [&](TIntervalField field, const std::string& keys) {
        TypeKeys(LineEdit(panel.TimeField(field)), keys);
      },
      [&](int weekday) { QTest::mouseClick(CheckBox(panel.DayBox(weekday)), Qt::LeftButton); });

  EXPECT_EQ(panel.ShownStatus(), row.Status);
  // All four pictures are asked, since one left visible from an earlier status during the typing
  // would otherwise go unnoticed.
  for (auto status : {stNoDays, stOnEqualsOff, stOnBeforeOff, stOnAfterOff})
    EXPECT_EQ(panel.StatusPicture(status).Visible(), status == row.Status) << status;
}

// GoogleTest builds the test names from these, so the names in the table must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Statuses, StatusPictureTest, ::testing::ValuesIn(StatusCases()),
                         [](const auto& info) { return info.param.Name; });

TEST_F(UpdateFlowTest, WindowHasItsFixedLayout) {
  QWidget* window = QtWidget(window_->Window());
  // The offscreen platform has a frame of its own: the outer size counts it.
  EXPECT_EQ(window->frameGeometry().size(), QSize(985, 460));
  // Equal minimum and maximum sizes are what keeps the user from resizing the window.
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  // The space and the macro are joined as adjacent literals, so the macro has to expand to a
  // string literal.
  EXPECT_TRUE(window->windowTitle().endsWith(" " WEEKTIMER_WEB_ADDRESS_TEXT));
  EXPECT_TRUE(
      window->windowTitle().startsWith("Калькулятор для недельного таймера на 8 интервалов"));
  QLineEdit* codeLine = LineEdit(window_->CodeLine());
  EXPECT_TRUE(codeLine->isReadOnly());
  EXPECT_EQ(codeLine->geometry(), QRect(10, 360, 950, 25));
  // Arial Narrow, or its metric twin from fonts-liberation.
  EXPECT_TRUE(QFontInfo(codeLine->font()).family().contains("Narrow"))
      << QFontInfo(codeLine->font()).family().toStdString();
  // The panel's box is reached as the parent of one of its fields. The cast gives null if that
  // parent is no group box, and the ASSERT stops the test before it is used.
  auto* panel8 = qobject_cast<QGroupBox*>(
      LineEdit(window_->IntervalPanel(8).TimeField(ifOnHour))->parentWidget());
  ASSERT_NE(panel8, nullptr);
  // The last panel ends at 845 + 115 = 960, the same right edge as the code line's 10 + 950.
  EXPECT_EQ(panel8->geometry(), QRect(845, 10, 115, 295));
  EXPECT_EQ(panel8->title(), "Интервал 8");
  // The buttons in the strip right of the save button.
  for (const auto& [button, place, caption] :
       {std::tuple{&window_->SaveButton(), QRect(10, 395, 245, 20),
                   "Сохранить HEX код для файла прошивки"},
        std::tuple{&window_->OpenButton(), QRect(265, 395, 170, 20), "Загрузить из файла…"},
        std::tuple{&window_->WriteButton(), QRect(445, 395, 215, 20),
                   "Записать в файл прошивки…"}}) {
    auto* push = qobject_cast<QPushButton*>(QtWidget(*button));
    ASSERT_NE(push, nullptr);
    EXPECT_EQ(push->geometry(), place) << caption;
    EXPECT_EQ(push->text().toStdString(), caption);
    EXPECT_EQ(push->font(), QtWidget(window_->SaveButton())->font()) << caption;
  }
}

TEST_F(UpdateFlowTest, CodeLineTakesNoTypingButCopies) {
  StartUp();
  QLineEdit* codeLine = LineEdit(window_->CodeLine());
  const auto summary = SummaryLine();
  const TPassCounts before = window_->PassCounts();
  // A field that took keys would lose its whole text here, since everything is selected before
  // "12" is typed.
  TypeKeys(codeLine, std::string(1, KeySelectAll) + "12" + KeyBackspace);
  EXPECT_EQ(SummaryLine(), summary);
  EXPECT_EQ(window_->PassCounts().CodeLineChanges, before.CodeLineChanges);

  // Copying needs a selection, so Ctrl+A goes first; both keys must still work in a read-only
  // field.
  QTest::keyClick(codeLine, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(codeLine, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), summary);
}

// The list's position is the weekday the image holds: Monday first.
TEST_F(UpdateFlowTest, WeekdayListNamesTheDaysMondayFirst) {
  QComboBox* list = ComboBox(window_->StartTimePanel().WeekdayList());
  QStringList shown;
  for (int i = 0; i < list->count(); ++i) shown << list->itemText(i);
  EXPECT_EQ(shown, (QStringList{"Понедельник", "Вторник", "Среда", "Четверг", "Пятница", "Суббота",
                                "Воскресенье"}));
}

TEST_F(UpdateFlowTest, TabGoesThroughPanelsLeftToRightThenCodeLineAndButton) {
  // The order is checked without StartUp(), so it must be set when the window is built. The checks
  // take a few steps inside a panel and then the joins, where a day box 6 leads on to the next
  // panel or, after panel 8, to the weekday list.
  TIntervalPanel& first = window_->IntervalPanel(1);
  EXPECT_EQ(NextTabStop(LineEdit(first.TimeField(ifOnHour))),
            LineEdit(first.TimeField(ifOnMinute)));
  EXPECT_EQ(NextTabStop(LineEdit(first.TimeField(ifOffMinute))), CheckBox(first.DayBox(0)));
  EXPECT_EQ(NextTabStop(CheckBox(first.DayBox(6))),
            LineEdit(window_->IntervalPanel(2).TimeField(ifOnHour)));
  EXPECT_EQ(NextTabStop(CheckBox(window_->IntervalPanel(8).DayBox(6))),
            ComboBox(window_->StartTimePanel().WeekdayList()));
  EXPECT_EQ(NextTabStop(LineEdit(window_->CorrectionPanel().CorrectionField())),
            LineEdit(window_->CodeLine()));
  // The code line is read-only and still a Tab stop, so its text can be reached and copied from
  // the keyboard.
  EXPECT_EQ(NextTabStop(LineEdit(window_->CodeLine())), QtWidget(window_->SaveButton()));
  EXPECT_EQ(NextTabStop(QtWidget(window_->SaveButton())), QtWidget(window_->OpenButton()));
  EXPECT_EQ(NextTabStop(QtWidget(window_->OpenButton())), QtWidget(window_->WriteButton()));
}

}  // namespace
}  // namespace weektimer::testing
