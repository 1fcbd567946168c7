#include "ui/win32/win32_start.h"

#include <shlobj.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <string>
#include <utility>

#include "ui/program.h"
#include "ui/win32/win32_toolkit.h"

namespace weektimer {

namespace {

// The folder `path` names, without the backslash at its end (but "C:\").
std::wstring WithoutTrailingBackslash(std::wstring path) {
  while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
  return path;
}

std::wstring CurrentFolder() {
  std::wstring folder(MAX_PATH, L'\0');
  DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
  if (length > folder.size()) {
    folder.resize(length);
    length = GetCurrentDirectoryW(length, folder.data());
  }
  folder.resize(length);
  return WithoutTrailingBackslash(folder);
}

std::wstring ProgramFolder() {
  std::wstring path(32768, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(length);
  const std::size_t slash = path.find_last_of(L"\\/");
  path.resize(slash == std::wstring::npos ? 0 : slash);
  return WithoutTrailingBackslash(path);
}

bool SameFolder(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// Whether the user may make a file in `folder`: one that Windows deletes
// as soon as it is closed, so that nothing stays behind. Rights, a read-only
// medium and a folder that is gone all answer the same way.
bool Writable(const std::wstring& folder) {
  std::wstring probe = folder + L"\\~weektimer-" + std::to_wstring(GetCurrentProcessId()) + L".tmp";
  const HANDLE file = CreateFileW(
      probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
      FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_EXISTS;
  CloseHandle(file);
  return true;
}

// `path` as a full path; as it is where the system cannot make one.
std::wstring FullPath(const std::wstring& path) {
  if (path.empty()) return path;
  DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return path;
  full.resize(length);
  return full;
}

}  // namespace

std::vector<std::string> ProgramArguments() {
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  if (!words) return arguments;
  for (int i = 1; i < count; ++i) {
    std::string argument = Utf8Text(words[i]);
    if (i > 1 || argument != InfoSwitch) argument = Utf8Text(FullPath(words[i]));
    arguments.push_back(std::move(argument));
  }
  LocalFree(words);
  return arguments;
}

void MarkRunning() {
  // Closed by Windows when the process ends. Where another user's program
  // made it first, this one is refused, and the installer sees theirs.
  CreateMutexW(nullptr, FALSE, L"Global\\" WEEKTIMER_RUNNING_MARK);
}

void LeaveProgramFolder() {
  const std::wstring current = CurrentFolder();
  if (!current.empty() && !SameFolder(current, ProgramFolder()) && Writable(current)) return;
  PWSTR documents = nullptr;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &documents)))
    SetCurrentDirectoryW(documents);
  CoTaskMemFree(documents);
}

}  // namespace weektimer
