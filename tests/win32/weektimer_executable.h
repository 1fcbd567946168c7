// Where a Windows test finds the executable it runs (weektimer.exe or
// weektimer-calc.exe): beside its own program, at
// the place the build puts it.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

namespace weektimer {

inline std::filesystem::path WeektimerExecutable() {
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  return (std::filesystem::path(std::wstring(self, length)).parent_path() /
          WEEKTIMER_EXECUTABLE_FROM_TESTS)
      .lexically_normal();
}

}  // namespace weektimer
