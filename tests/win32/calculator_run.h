// weektimer-calc.exe run as a process of its own, for the tests of the
// program itself: its command line, its top-level windows and the texts of
// their controls, and its exit code.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/win32/weektimer_executable.h"
#include "ui/win32/win32_toolkit.h"

namespace weektimer {

class TCalculatorRun {
 public:
  // `arguments` as they follow the program's name on its command line;
  // `folder` the one it starts in (empty: the test's own).
  explicit TCalculatorRun(const std::wstring& arguments, const std::wstring& folder = L"") {
    std::wstring command = L"\"" + WeektimerExecutable().native() + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              folder.empty() ? nullptr : folder.c_str(), &startup, &process_) != 0;
  }
  ~TCalculatorRun() {
    if (!started_) return;
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT)
      TerminateProcess(process_.hProcess, 99);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  TCalculatorRun(const TCalculatorRun&) = delete;
  TCalculatorRun& operator=(const TCalculatorRun&) = delete;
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

inline std::string ClassOf(HWND window) {
  wchar_t name[64]{};
  GetClassNameW(window, name, 64);
  return Utf8Text(name);
}

inline std::string TextOf(HWND window) {
  const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return Utf8Text(text);
}

inline std::vector<HWND> Children(HWND window) {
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

}  // namespace weektimer
