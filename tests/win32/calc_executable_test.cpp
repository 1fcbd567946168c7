// weektimer-calc.exe itself: "/ih" shows the information box and nothing
// else; a start without arguments shows the window, which fills its summary line from
// the start-up timers and ends the program with 0 when it is closed; while
// it runs it holds the mark the installer looks for.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "tests/win32/calculator_run.h"
#include "ui/main_window.h"

namespace weektimer {
namespace {

TEST(CalculatorExecutableTest, InfoSwitchShowsOnlyTheMessageBox) {
  TCalculatorRun run(L"/ih");
  ASSERT_TRUE(run.Started());
  const auto windows = run.WaitForWindows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(ClassOf(windows[0]), "#32770");  // the system's message box
  EXPECT_EQ(TextOf(windows[0]), "Info");
  bool saysSo = false;
  for (HWND child : Children(windows[0])) saysSo = saysSo || TextOf(child) == "Сделано на C++.";
  EXPECT_TRUE(saysSo);
  EXPECT_EQ(GetWindow(windows[0], GW_OWNER), nullptr);

  PostMessageW(windows[0], WM_COMMAND, IDOK, 0);
  EXPECT_EQ(run.WaitForExit(), 0u);
}

TEST(CalculatorExecutableTest, ShowsTheWindowFillsItAndEndsWhenClosed) {
  TCalculatorRun run(L"");
  ASSERT_TRUE(run.Started());
  const auto windows = run.WaitForWindows();
  ASSERT_EQ(windows.size(), 1u);
  HWND window = windows[0];
  EXPECT_EQ(ClassOf(window), "WeektimerWindow");
  EXPECT_EQ(TextOf(window), WindowCaption());
  RECT outer{};
  GetWindowRect(window, &outer);
  EXPECT_EQ(outer.right - outer.left, 985);
  EXPECT_EQ(outer.bottom - outer.top, 460);

  // The read-only line gets the defaults' summary from the start-up passes.
  HWND codeLine = nullptr;
  for (HWND child : Children(window))
    if (ClassOf(child) == "Edit" && (GetWindowLongPtrW(child, GWL_STYLE) & ES_READONLY))
      codeLine = child;
  ASSERT_NE(codeLine, nullptr);
  std::string summary;
  for (int i = 0; i < 100 && summary.size() != SummaryTextLength; ++i) {
    Sleep(50);
    summary = TextOf(codeLine);
  }
  EXPECT_EQ(summary, SummaryText(ValueTexts({})));

  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(run.WaitForExit(), 0u);
}

// The installer looks for this mark before it replaces the program.
TEST(CalculatorExecutableTest, HoldsTheRunningMarkWhileItRuns) {
  auto markHeld = [] {
    const HANDLE mark = OpenMutexW(SYNCHRONIZE, FALSE, L"Global\\" WEEKTIMER_RUNNING_MARK);
    if (mark) CloseHandle(mark);
    return mark != nullptr;
  };
  // Other tests start the program at the same time: only the mark's
  // presence while this one runs is its own.
  TCalculatorRun run(L"");
  ASSERT_TRUE(run.Started());
  const auto windows = run.WaitForWindows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_TRUE(markHeld());
  PostMessageW(windows[0], WM_CLOSE, 0, 0);
  EXPECT_EQ(run.WaitForExit(), 0u);
}

}  // namespace
}  // namespace weektimer
