// Reading and removing files on Windows, on UTF-16 names and the Win32
// calls alone, as the Windows file writer does.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <system_error>

#include "files/file_reader.h"
#include "files/windows_names.h"

namespace weektimer {

namespace {

TFileRead Failed(DWORD code) {
  const TFileFault fault = code == ERROR_ACCESS_DENIED       ? ffNoPermission
                           : code == ERROR_SHARING_VIOLATION ? ffHeldOpen
                           : code == ERROR_LOCK_VIOLATION    ? ffHeldOpen
                                                             : ffOther;
  return {std::nullopt, std::system_category().message(static_cast<int>(code)),
          code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND, fault};
}

// Shared every way, as the Linux build reads: a file another program holds
// open, even for writing, is read (a write later finds out whether it
// changed), and the writer may replace it meanwhile.
HANDLE OpenShared(const std::wstring& name) {
  return CreateFileW(name.c_str(), GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

TFileRead ReadFileUtf8(std::string_view path) {
  const std::wstring name = SystemName(WideName(path));
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return {std::nullopt, "is a folder", false, ffIsFolder};
  // Shared every way, as the Linux build reads: a file another program
  // holds open, even for writing, is read (a write later finds out whether
  // it changed), and the writer may replace it meanwhile.
  HANDLE file = CreateFileW(name.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Failed(GetLastError());
  std::string bytes;
  char buffer[65536];
  DWORD got = 0;
  while (true) {
    if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
      const DWORD code = GetLastError();
      CloseHandle(file);
      return Failed(code);
    }
    if (got == 0) break;
    bytes.append(buffer, got);
  }
  CloseHandle(file);
  return {std::move(bytes), {}, false};
}

int OpenSharedToReadUtf8(std::string_view path, std::string& reason) {
  HANDLE file = OpenShared(SystemName(WideName(path)));
  if (file == INVALID_HANDLE_VALUE) {
    reason = Failed(GetLastError()).Reason;
    return -1;
  }
  const int descriptor =
      _open_osfhandle(reinterpret_cast<std::intptr_t>(file), _O_RDONLY | _O_BINARY);
  if (descriptor < 0) {
    reason = "no descriptor for the file";
    CloseHandle(file);
  }
  return descriptor;
}

std::optional<std::string> RemoveFileUtf8(std::string_view path) {
  if (DeleteFileW(SystemName(WideName(path)).c_str())) return std::nullopt;
  return std::system_category().message(static_cast<int>(GetLastError()));
}

}  // namespace weektimer
