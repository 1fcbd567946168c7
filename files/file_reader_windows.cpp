// Opening and removing files on Windows, on UTF-16 names and the Win32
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

}  // namespace

int OpenSharedToReadUtf8(std::string_view path, TFileRead& failed) {
  const std::wstring name = SystemName(WideText(path));
  // Windows refuses to open a folder with a reason of its own.
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    failed = {std::nullopt, "is a folder", false, ffIsFolder};
    return -1;
  }
  // Shared every way, as the Linux build reads: a file another program
  // holds open, even for writing, is read (a write later finds out whether
  // it changed), and the writer may replace it meanwhile.
  HANDLE file = CreateFileW(name.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    failed = Failed(GetLastError());
    return -1;
  }
  const int descriptor =
      _open_osfhandle(reinterpret_cast<std::intptr_t>(file), _O_RDONLY | _O_BINARY);
  if (descriptor < 0) {
    failed = {std::nullopt, "no descriptor for the file"};
    CloseHandle(file);
  }
  return descriptor;
}

std::optional<std::string> RemoveFileUtf8(std::string_view path) {
  if (DeleteFileW(SystemName(WideText(path)).c_str())) return std::nullopt;
  return std::system_category().message(static_cast<int>(GetLastError()));
}

}  // namespace weektimer
