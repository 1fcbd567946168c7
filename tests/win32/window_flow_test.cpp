// The update flow on the real Windows window: start-up, which steps each
// kind of change runs, the status pictures, the fixed layout and the Tab
// order.
#include <set>
#include <tuple>

#include "tests/win32/window_fixture.h"

namespace weektimer::testing {
namespace {

// Positions at which two texts (or two lists of lines) of equal length differ.
template <class TSequence>
std::set<std::size_t> Differences(const TSequence& a, const TSequence& b) {
  // The loop ends at the shorter length, so a size mismatch is reported as a failure without
  // reading past the end. "0000" against "0005" gives {3}.
  std::set<std::size_t> at;
  EXPECT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) at.insert(i);
  return at;
}

using UpdateFlowTest = TWindowTest;

TEST_F(UpdateFlowTest, StartUpShowsZeroThenDefaultsFromTheTimers) {
  // These three checks must come before StartUp, while the window has been built but no pass has
  // filled the code line.
  EXPECT_EQ(Shown(Win32Handle(window_->CodeLine())).first, "0");
  EXPECT_TRUE(window_->Code().Empty());
  EXPECT_EQ(window_->PassCounts().CodeLineChanges, 0);

  StartUp();
  // The condition never holds, so the loop runs its full time and the false result is ignored. A
  // late extra pass would then show up in the counts below.
  PumpUntil(
      toolkit_, [] { return false; }, 150);  // any timer that could still fire has done so

  const TPassCounts& counts = window_->PassCounts();
  EXPECT_EQ(counts.FromIntervals, 8);
  EXPECT_EQ(counts.FromStartTime, 8);  // the weekday timer started none
  EXPECT_EQ(counts.FromCorrection, 8);
  // Eight passes run, yet the code is built only once.
  EXPECT_EQ(counts.CodeRebuilds, 1);
  // The expected text and code are computed from default settings through the program's own
  // functions, so this checks that the window agrees with them and not a fixed string.
  EXPECT_EQ(Shown(Win32Handle(window_->CodeLine())).first, SummaryText(ValueTexts({})));
  EXPECT_EQ(window_->Code().Lines(), MakeCode(BuildEepromImage({})).Lines());
  EXPECT_EQ(SendMessageW(Win32Handle(window_->StartTimePanel().WeekdayList()), CB_GETCURSEL, 0, 0),
            0);
  for (int k = 1; k <= IntervalCount; ++k)
    EXPECT_EQ(window_->IntervalPanel(k).ShownStatus(), stNoDays) << "panel " << k;
}

TEST_F(UpdateFlowTest, IntervalChangeRunsWholePassAndTouchesItsRecordOnly) {
  StartUp();
  const auto summary = window_->CodeLine().Text();
  const auto code = window_->Code().Lines();
  // A copy and not a reference, so that it keeps the old counts while the window goes on counting.
  const TPassCounts before = window_->PassCounts();

  // One key without selecting the field first, so exactly one change is made and each step may run
  // just once.
  TypeKeys(Field(window_->IntervalPanel(3).TimeField(ifOnMinute)), "5");

  const TPassCounts& after = window_->PassCounts();
  EXPECT_EQ(after.FromIntervals - before.FromIntervals, 1);
  EXPECT_EQ(after.FromStartTime - before.FromStartTime, 1);
  EXPECT_EQ(after.FromCorrection - before.FromCorrection, 1);
  EXPECT_EQ(after.CodeRebuilds - before.CodeRebuilds, 1);
  // Interval 3's on time "0005": character 29 of the line, record line 2.
  EXPECT_EQ(Differences(summary, window_->CodeLine().Text()), (std::set<std::size_t>{29}));
  EXPECT_EQ(Differences(code, window_->Code().Lines()), (std::set<std::size_t>{2}));
}

TEST_F(UpdateFlowTest, WeekdayChosenByKeyRunsFromStartTimeStepAndChangesWeekdayOnly) {
  StartUp();
  const auto summary = window_->CodeLine().Text();
  const auto code = window_->Code().Lines();
  const TPassCounts before = window_->PassCounts();

  // End in the closed list chooses the last entry, as the user's key does.
  HWND list = Win32Handle(window_->StartTimePanel().WeekdayList());
  SendMessageW(list, WM_KEYDOWN, VK_END, 1);
  SendMessageW(list, WM_KEYUP, VK_END, 1 | (3u << 30));

  const TPassCounts& after = window_->PassCounts();
  // Weekdays count from 0, so the last of the seven entries is 6.
  EXPECT_EQ(window_->StartTimePanel().StartWeekday(), 6u);
  EXPECT_EQ(after.FromIntervals, before.FromIntervals);
  EXPECT_EQ(after.FromStartTime - before.FromStartTime, 1);
  EXPECT_EQ(after.FromCorrection - before.FromCorrection, 1);
  // The weekday takes characters 137 and 138 of the line. Going from "00" to "06" alters only the
  // second of them.
  EXPECT_EQ(Differences(summary, window_->CodeLine().Text()), (std::set<std::size_t>{138}));
  EXPECT_EQ(Differences(code, window_->Code().Lines()), (std::set<std::size_t>{6}));
}

TEST_F(UpdateFlowTest, WeekdaySelectionNotificationRunsOnePass) {
  StartUp();
  const TPassCounts before = window_->PassCounts();
  // What the list sends its parent when the user picks an entry with the mouse.
  HWND list = Win32Handle(window_->StartTimePanel().WeekdayList());
  // CB_SETCURSEL changes the selection without notifying the parent, so the message below has to
  // be sent by hand. The selection comes first, since the handler can then read the new entry.
  SendMessageW(list, CB_SETCURSEL, 4, 0);
  SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list));
  EXPECT_EQ(window_->PassCounts().FromStartTime - before.FromStartTime, 1);
  EXPECT_EQ(window_->CodeLine().Text().substr(137, 2), "04");
}

TEST_F(UpdateFlowTest, CorrectionChangeRunsLastStepsOnly) {
  StartUp();
  const TPassCounts before = window_->PassCounts();
  // Selecting everything first makes the 7 replace the old value in a single change, which is why
  // one pass is expected below.
  TypeKeys(Field(window_->CorrectionPanel().CorrectionField()), std::string(1, KeySelectAll) + "7");
  const TPassCounts& after = window_->PassCounts();
  EXPECT_EQ(after.FromIntervals, before.FromIntervals);
  EXPECT_EQ(after.FromStartTime, before.FromStartTime);
  EXPECT_EQ(after.FromCorrection - before.FromCorrection, 1);
  // The correction fills the last four characters of the line. For 7 they are 7FF9, which equals
  // 0x8000 - 7.
  EXPECT_EQ(window_->CodeLine().Text().substr(SummaryTextLength - 4), "7FF9");
  wchar_t seconds[32]{};
  GetWindowTextW(Win32Handle(window_->CorrectionPanel().SecondsLabel()), seconds, 32);
  // The label is read from the real control and compared with the text the program's own functions
  // give for the same correction.
  EXPECT_EQ(Utf8Text(seconds), SecondsText(CorrectionSecondsPerDay({7})));
}

TEST_F(UpdateFlowTest, ClickAndClickAgainRunTwoPassesAndRestoreEverything) {
  StartUp();
  const auto summary = window_->CodeLine().Text();
  const auto code = window_->Code().Lines();
  const int before = window_->PassCounts().FromIntervals;
  // Box 0 stands for the lowest bit of the day value, so ticking it alone turns the days text into
  // "01".
  HWND monday = Win32Handle(window_->IntervalPanel(1).DayBox(0));

  Click(monday);
  EXPECT_EQ(SendMessageW(monday, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(window_->IntervalPanel(1).IntervalText(itDays), "01");
  // No times were entered, so on and off are still equal, and with a day chosen the status leaves
  // stNoDays.
  EXPECT_EQ(window_->IntervalPanel(1).ShownStatus(), stOnEqualsOff);
  Click(monday);

  // Each click must count as one pass, even though the second only undoes the first.
  EXPECT_EQ(window_->PassCounts().FromIntervals - before, 2);
  EXPECT_EQ(window_->IntervalPanel(1).ShownStatus(), stNoDays);
  EXPECT_EQ(window_->CodeLine().Text(), summary);
  EXPECT_EQ(window_->Code().Lines(), code);
}

// Joins the window fixture with the table of status cases, so that each row gets a fresh window.
class StatusPictureTest : public TWindowTest, public ::testing::WithParamInterface<TStatusCase> {};

TEST_P(StatusPictureTest, ExactlyThePictureOfTheStatusIsVisible) {
  const TStatusCase& row = GetParam();
  StartUp();
  TIntervalPanel& panel = window_->IntervalPanel(5);
  // The row decides what is entered, and the two callbacks carry it out on this backend's real
  // fields and boxes. Other panels are not touched.
  EnterStatusCase(
      row,
      [&](TIntervalField field, const std::string& keys) {
        TypeKeys(Field(panel.TimeField(field)), keys);
      },
      [&](int weekday) { Click(Win32Handle(panel.DayBox(weekday))); });

  // Checks the panel's own idea of its status first, then the pictures, so a failure shows whether
  // the calculation or the display went wrong.
  EXPECT_EQ(panel.ShownStatus(), row.Status);
  for (auto status : {stNoDays, stOnEqualsOff, stOnBeforeOff, stOnAfterOff})
    EXPECT_EQ(IsWindowVisible(Win32Handle(panel.StatusPicture(status))) != 0, status == row.Status)
        << status;
}

// The generator puts each row's name into the test name, where GoogleTest accepts only unique
// names of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Statuses, StatusPictureTest, ::testing::ValuesIn(StatusCases()),
                         [](const auto& info) { return info.param.Name; });

// The rectangle of a control in its parent's client area.
RECT PlaceInParent(HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  // A null source window means screen coordinates. The rectangle is passed as two points, its top
  // left and bottom right corners, hence the count of 2.
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

std::string FontName(HWND control) {
  LOGFONTW font{};
  // A control without a font of its own answers with null. GetObjectW then fills nothing, and the
  // zeroed structure gives an empty name.
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
  return Utf8Text(font.lfFaceName);
}

TEST_F(UpdateFlowTest, WindowHasItsFixedLayout) {
  HWND window = Win32Handle(window_->Window());
  RECT outer{};
  GetWindowRect(window, &outer);
  // GetWindowRect measures the outer window with its frame and caption, so 985 by 460 is not the
  // client area.
  EXPECT_EQ(outer.right - outer.left, 985);
  EXPECT_EQ(outer.bottom - outer.top, 460);
  // Centred on the primary screen by the truncating formula.
  EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - 985) / 2);
  // Integer division drops the half pixel: a screen of 1920 by 1080 puts the window at 467, 310.
  EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - 460) / 2);
  MINMAXINFO limits{};
  SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  // The tracking limits equal the window's own size, which is what keeps it fixed although its
  // style has a sizing frame.
  EXPECT_EQ(limits.ptMinTrackSize.x, 985);
  EXPECT_EQ(limits.ptMaxTrackSize.y, 460);
  const auto style = GetWindowLongPtrW(window, GWL_STYLE);
  // WS_OVERLAPPEDWINDOW is several bits, so the masked value is compared with the whole mask. A
  // test for nonzero would pass with just one of them set.
  EXPECT_EQ(style & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
  // A window class names a system colour as its index plus one in place of a brush handle.
  EXPECT_EQ(GetClassLongPtrW(window, GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);

  wchar_t caption[200]{};
  GetWindowTextW(window, caption, 200);
  EXPECT_EQ(Utf8Text(caption), WindowCaption());
  EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_BIG, 0), 0);

  HWND codeLine = Win32Handle(window_->CodeLine());
  EXPECT_NE(GetWindowLongPtrW(codeLine, GWL_STYLE) & ES_READONLY, 0);
  // Places are compared as left, top, right and bottom, not as width and height: this line is 950
  // wide and 25 high.
  const RECT line = PlaceInParent(codeLine);
  EXPECT_EQ(std::vector<long>({line.left, line.top, line.right, line.bottom}),
            std::vector<long>({10, 360, 960, 385}));
  EXPECT_EQ(FontName(codeLine), "Arial Narrow");
  EXPECT_EQ(FontName(Win32Handle(window_->SaveButton())), "MS Sans Serif");
  // The buttons in the strip right of the save button.
  for (const auto& [button, place, caption] :
       {std::tuple{&window_->OpenButton(), std::vector<long>{265, 395, 435, 415},
                   "Загрузить из файла…"},
        std::tuple{&window_->WriteButton(), std::vector<long>{445, 395, 660, 415},
                   "Записать в файл прошивки…"}}) {
    const RECT rect = PlaceInParent(Win32Handle(*button));
    EXPECT_EQ(std::vector<long>({rect.left, rect.top, rect.right, rect.bottom}), place) << caption;
    wchar_t text[64]{};
    GetWindowTextW(Win32Handle(*button), text, 64);
    EXPECT_EQ(Utf8Text(text), caption);
    EXPECT_EQ(FontName(Win32Handle(*button)), "MS Sans Serif");
  }

  // The group box is reached as the parent window of one of its fields, so this also relies on the
  // fields being its direct children.
  HWND panel8 = GetParent(Field(window_->IntervalPanel(8).TimeField(ifOnHour)));
  const RECT box = PlaceInParent(panel8);
  EXPECT_EQ(std::vector<long>({box.left, box.top, box.right, box.bottom}),
            std::vector<long>({845, 10, 960, 305}));
  wchar_t title[40]{};
  GetWindowTextW(panel8, title, 40);
  EXPECT_EQ(Utf8Text(title), "Интервал 8");
}

TEST_F(UpdateFlowTest, CodeLineTakesNoTyping) {
  StartUp();
  const auto summary = window_->CodeLine().Text();
  const int changes = window_->PassCounts().CodeLineChanges;
  // If the line accepted typing, these keys would leave "1" in it: everything selected, replaced
  // by "12", then one character deleted.
  TypeKeys(Win32Handle(window_->CodeLine()), std::string(1, KeySelectAll) + "12" + KeyBackspace);
  EXPECT_EQ(Shown(Win32Handle(window_->CodeLine())).first, summary);
  // The count also catches a text that was changed and then put back, which the comparison above
  // would miss.
  EXPECT_EQ(window_->PassCounts().CodeLineChanges, changes);
}

TEST_F(UpdateFlowTest, TabGoesThroughPanelsLeftToRightThenCodeLineAndButton) {
  // Gives the focus to a control, offers one Tab to the toolkit without queueing it, and returns
  // the window that has the focus afterwards.
  auto nextAfter = [&](HWND from) {
    SetFocus(from);
    MSG tab{from, WM_KEYDOWN, VK_TAB, 1, 0, {}};
    EXPECT_TRUE(toolkit_.PreTranslate(tab));
    return GetFocus();
  };
  TIntervalPanel& first = window_->IntervalPanel(1);
  // The checks cover the joints of the order: inside a panel, from its times to its days, from one
  // panel to the next, and from the last panel to what follows.
  EXPECT_EQ(nextAfter(Field(first.TimeField(ifOnHour))), Field(first.TimeField(ifOnMinute)));
  EXPECT_EQ(nextAfter(Field(first.TimeField(ifOffMinute))), Win32Handle(first.DayBox(0)));
  EXPECT_EQ(nextAfter(Win32Handle(first.DayBox(6))),
            Field(window_->IntervalPanel(2).TimeField(ifOnHour)));
  EXPECT_EQ(nextAfter(Win32Handle(window_->IntervalPanel(8).DayBox(6))),
            Win32Handle(window_->StartTimePanel().WeekdayList()));
  EXPECT_EQ(nextAfter(Field(window_->CorrectionPanel().CorrectionField())),
            Win32Handle(window_->CodeLine()));
  EXPECT_EQ(nextAfter(Win32Handle(window_->CodeLine())), Win32Handle(window_->SaveButton()));
  EXPECT_EQ(nextAfter(Win32Handle(window_->SaveButton())), Win32Handle(window_->OpenButton()));
  // The chain is followed as far as the write button. Where Tab goes from there is not checked.
  EXPECT_EQ(nextAfter(Win32Handle(window_->OpenButton())), Win32Handle(window_->WriteButton()));
}

}  // namespace
}  // namespace weektimer::testing
