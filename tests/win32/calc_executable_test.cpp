// weektimer-calc.exe itself: "/ih" shows the information box and nothing
// else; any other start shows the window, which fills its summary line from
// the start-up timers and ends the program with 0 when it is closed; while
// it runs it holds the mark the installer looks for.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/win32/weektimer_executable.h"
#include "ui/main_window.h"
#include "ui/win32/win32_toolkit.h"

namespace weektimer {
namespace {

class TCalculatorRun {
 public:
  explicit TCalculatorRun(const std::wstring& arguments) {
    std::wstring command = L"\"" + WeektimerExecutable().native() + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &startup, &process_) != 0;
  }
  ~TCalculatorRun() {
    if (!started_) return;
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT)
      TerminateProcess(process_.hProcess, 99);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  bool Started() const { return started_; }

  // The visible top-level windows of the program, once it shows any.
  std::vector<HWND> WaitForWindows() const {
    std::vector<HWND> found;
    for (int i = 0; i < 200 && found.empty(); ++i) {
      Sleep(50);
      found = Windows();
    }
    return found;
  }
  std::vector<HWND> Windows() const {
    struct TSearch {
      DWORD Process;
      std::vector<HWND> Found;
    } search{process_.dwProcessId, {}};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
          auto* found = reinterpret_cast<TSearch*>(data);
          DWORD process = 0;
          GetWindowThreadProcessId(window, &process);
          if (process == found->Process && IsWindowVisible(window)) found->Found.push_back(window);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
  }
  // The exit code, once the program ended; STILL_ACTIVE if it did not.
  DWORD WaitForExit() const {
    WaitForSingleObject(process_.hProcess, 10000);
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
  }

 private:
  PROCESS_INFORMATION process_{};
  bool started_ = false;
};

std::string ClassOf(HWND window) {
  wchar_t name[64]{};
  GetClassNameW(window, name, 64);
  return Utf8Text(name);
}

std::string TextOf(HWND window) {
  wchar_t text[512]{};
  SendMessageW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
  return Utf8Text(text);
}

std::vector<HWND> Children(HWND window) {
  std::vector<HWND> children;
  EnumChildWindows(
      window,
      [](HWND child, LPARAM data) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(data)->push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&children));
  return children;
}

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

struct TArgumentsCase {
  const char* Name;
  const wchar_t* Arguments;
};

class CalculatorStartTest : public ::testing::TestWithParam<TArgumentsCase> {};

TEST_P(CalculatorStartTest, ShowsTheWindowFillsItAndEndsWhenClosed) {
  TCalculatorRun run(GetParam().Arguments);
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

INSTANTIATE_TEST_SUITE_P(Arguments, CalculatorStartTest,
                         ::testing::Values(TArgumentsCase{"None", L""},
                                           TArgumentsCase{"Capitals", L"/IH"},
                                           TArgumentsCase{"WithoutSlash", L"ih"},
                                           TArgumentsCase{"SecondArgument", L"x /ih"}),
                         testing::CaseName);

}  // namespace
}  // namespace weektimer
