// The Windows window's keyboard and focus as in any Windows dialog: the
// first focus, Tab and Shift+Tab, arrow keys within the day boxes, Enter on
// the focused button, the focus kept while the window is left, and the
// layout again at another DPI.
#include "tests/win32/window_fixture.h"

namespace weektimer::testing {
namespace {

class KeyboardTest : public TWin32WindowTest {
 protected:
  // A key as the message loop gets it from the keyboard, for the control
  // that has the focus.
  void Press(WPARAM key, bool shift = false) {
    BYTE state[256];
    GetKeyboardState(state);
    const BYTE before = state[VK_SHIFT];
    if (shift) state[VK_SHIFT] |= 0x80;
    SetKeyboardState(state);
    MSG message{GetFocus(), WM_KEYDOWN, key, 1, 0, {}};
    EXPECT_TRUE(Toolkit().PreTranslate(message));
    state[VK_SHIFT] = before;
    SetKeyboardState(state);
  }
  HWND DayBox(int panel, int weekday) {
    return Win32Handle(window_->IntervalPanel(panel).DayBox(weekday));
  }
};

TEST_F(KeyboardTest, FirstFocusIsIntervalOnesOnHourWithItsTextSelected) {
  HWND onHour = Field(window_->IntervalPanel(1).TimeField(ifOnHour));
  EXPECT_EQ(GetFocus(), onHour);
  EXPECT_EQ(Shown(onHour), (TShownField{"0", 1, "0"}));
}

TEST_F(KeyboardTest, TabAndShiftTabGoRoundTheWindowSelectingFieldTexts) {
  HWND onHour = Field(window_->IntervalPanel(1).TimeField(ifOnHour));
  HWND onMinute = Field(window_->IntervalPanel(1).TimeField(ifOnMinute));
  Press(VK_TAB);
  EXPECT_EQ(GetFocus(), onMinute);
  EXPECT_EQ(Shown(onMinute).Selected, "0");
  Press(VK_TAB, true);
  Press(VK_TAB, true);
  EXPECT_EQ(GetFocus(), Win32Handle(window_->CodeLine()));
  Press(VK_TAB, true);
  EXPECT_EQ(GetFocus(), Win32Handle(window_->WriteButton()));
  Press(VK_TAB, true);
  EXPECT_EQ(GetFocus(), Win32Handle(window_->OpenButton()));
  Press(VK_TAB, true);
  EXPECT_EQ(GetFocus(), Win32Handle(window_->SaveButton()));
  Press(VK_TAB);
  Press(VK_TAB);
  Press(VK_TAB);
  Press(VK_TAB);
  EXPECT_EQ(GetFocus(), onHour);
}

TEST_F(KeyboardTest, SummaryLineIsTheLastTabStopItsWholeTextSelectedToCopy) {
  StartUp();
  HWND summary = Win32Handle(window_->CodeLine());
  // Another test's window may have taken the activation meanwhile.
  SetFocus(Field(window_->IntervalPanel(1).TimeField(ifOnHour)));
  Press(VK_TAB, true);  // from interval 1's on-hour field, the first
  ASSERT_EQ(GetFocus(), summary);
  EXPECT_EQ(Shown(summary).Selected, SummaryText(ValueTexts({})));
  SendMessageW(summary, WM_COPY, 0, 0);
  ASSERT_TRUE(OpenClipboard(summary));
  const auto* copied = static_cast<const wchar_t*>(GlobalLock(GetClipboardData(CF_UNICODETEXT)));
  const std::string text = copied ? Utf8Text(copied) : "";
  CloseClipboard();
  EXPECT_EQ(text, SummaryText(ValueTexts({})));
}

TEST_F(KeyboardTest, ArrowKeysGoRoundThePanelsDayBoxes) {
  SetFocus(DayBox(2, 0));
  Press(VK_RIGHT);
  EXPECT_EQ(GetFocus(), DayBox(2, 1));
  Press(VK_LEFT);
  Press(VK_LEFT);
  EXPECT_EQ(GetFocus(), DayBox(2, 6));
  Press(VK_DOWN);
  EXPECT_EQ(GetFocus(), DayBox(2, 0));
  // Arrow keys move no focus out of a field: they move its caret.
  HWND onHour = Field(window_->IntervalPanel(2).TimeField(ifOnHour));
  SetFocus(onHour);
  Press(VK_DOWN);
  EXPECT_EQ(GetFocus(), onHour);
}

TEST_F(KeyboardTest, EnterPressesTheFocusedButtonAndOnlyThat) {
  StartUp();
  Toolkit().DialogAnswer.reset();  // the user cancels: nothing is written
  Toolkit().OpenAnswer.reset();
  SetFocus(Field(window_->IntervalPanel(1).TimeField(ifOnHour)));
  Press(VK_RETURN);
  EXPECT_TRUE(Toolkit().Dialogs.empty());
  // Reached by Tab, as a user does: wine's dialog manager then forgets the
  // default button.
  Press(VK_TAB, true);
  Press(VK_TAB, true);
  ASSERT_EQ(GetFocus(), Win32Handle(window_->WriteButton()));
  Press(VK_RETURN);
  EXPECT_EQ(Toolkit().OpenDialogs.size(), 1u);
  Press(VK_TAB, true);
  Press(VK_TAB, true);
  ASSERT_EQ(GetFocus(), Win32Handle(window_->SaveButton()));
  Press(VK_RETURN);
  EXPECT_EQ(Toolkit().Dialogs.size(), 1u);
  EXPECT_EQ(Toolkit().OpenDialogs.size(), 1u);
  // The focused button is drawn as the default one.
  EXPECT_EQ(
      SendMessageW(Win32Handle(window_->SaveButton()), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON,
      DLGC_DEFPUSHBUTTON);
}

TEST_F(KeyboardTest, FocusComesBackWhenTheWindowIsActivatedAgain) {
  HWND window = Win32Handle(window_->Window());
  HWND field = Field(window_->IntervalPanel(3).TimeField(ifOffMinute));
  SetFocus(field);
  HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
  SetActiveWindow(other);
  SetFocus(other);
  EXPECT_NE(GetFocus(), field);
  SetActiveWindow(window);
  EXPECT_EQ(GetFocus(), field);
  DestroyWindow(other);
}

TEST_F(KeyboardTest, AnotherDpiMovesAndRescalesTheWindow) {
  HWND window = Win32Handle(window_->Window());
  HWND field = Field(window_->IntervalPanel(2).TimeField(ifOnMinute));
  auto placeOf = [](HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return std::vector<long>{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
  };
  auto fontHeight = [](HWND control) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font,
               &font);
    return font.lfHeight;
  };
  ASSERT_EQ(placeOf(field), (std::vector<long>{13, 75, 50, 20}));  // the tests run at 96 DPI
  // 120 DPI: the window still fits the test's 1280 x 1024 screen.
  RECT suggested{100, 50, 100 + 1231, 50 + 575};
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(120, 120), reinterpret_cast<LPARAM>(&suggested));

  RECT outer{};
  GetWindowRect(window, &outer);
  EXPECT_EQ(std::vector<long>(
                {outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top}),
            std::vector<long>({100, 50, 1231, 575}));
  EXPECT_EQ(placeOf(field), (std::vector<long>{16, 94, 63, 25}));
  EXPECT_EQ(fontHeight(field), -15);  // 9 points at 120 DPI
  MINMAXINFO limits{};
  SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  EXPECT_EQ(limits.ptMinTrackSize.x, 1231);
  EXPECT_EQ(limits.ptMaxTrackSize.y, 575);

  // 144 DPI would make it 1478 wide: it is laid out smaller, to fit.
  suggested = {0, 0, 1478, 690};
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  GetWindowRect(window, &outer);
  EXPECT_LE(outer.right - outer.left, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_GT(outer.right - outer.left, 1231);
}

}  // namespace
}  // namespace weektimer::testing
