/*
 * Reads a whole file into memory or removes one, with one implementation on the Win32 API and one
 * on POSIX calls. Both read in blocks until a read returns nothing, and both turn a system error
 * into the system's own words plus a fault kind and a missing flag. A failure part way through a
 * read returns no bytes at all.
 */
#include "code_output/file_reader.h"

#ifdef _WIN32
#include <windows.h>

#include <system_error>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace weektimer {

#ifdef _WIN32

namespace {

std::wstring WideName(std::string_view utf8) {
  const int size = static_cast<int>(utf8.size());
  // The first call only measures. As the size is passed explicitly, no terminating zero is
  // counted; the wstring adds its own.
  std::wstring wide(
      static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)),
      L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
  return wide;
}

TFileRead Failed(DWORD code) {
  const TFileFault fault = code == ERROR_ACCESS_DENIED       ? ffNoPermission
                           : code == ERROR_SHARING_VIOLATION ? ffBusy
                                                             : ffOther;
  return {std::nullopt, std::system_category().message(static_cast<int>(code)),
          code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND, fault};
}

}  // namespace

TFileRead ReadFileUtf8(std::string_view path) {
  const std::wstring name = WideName(path);
  // Folders are recognised first, because CreateFileW refuses them with "access denied", which
  // would be reported as a lack of permission. If the attributes cannot be read, CreateFileW
  // supplies the error.
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return {std::nullopt, "is a folder", false, ffIsFolder};
  // Other programs may read the file meanwhile but not write it; one that already has it open for
  // writing makes this fail as ffBusy.
  HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Failed(GetLastError());
  std::string bytes;
  char buffer[65536];
  DWORD got = 0;
  while (true) {
    if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
      // Taken before CloseHandle, which may change the last error.
      const DWORD code = GetLastError();
      CloseHandle(file);
      return Failed(code);
    }
    if (got == 0) break;
    bytes.append(buffer, got);
  }
  CloseHandle(file);
  // An empty file gives an empty string, not nullopt, so Bytes alone tells success from failure.
  return {std::move(bytes), {}, false};
}

std::optional<std::string> RemoveFileUtf8(std::string_view path) {
  if (DeleteFileW(WideName(path).c_str())) return std::nullopt;
  return std::system_category().message(static_cast<int>(GetLastError()));
}

#else

TFileRead ReadFileUtf8(std::string_view path) {
  const std::string name(path);
  const int file = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) {
    const int error = errno;
    const TFileFault fault = error == EACCES || error == EPERM ? ffNoPermission
                             : error == ENAMETOOLONG           ? ffNameTooLong
                                                               : ffOther;
    // ENOTDIR means that a part of the path before the last is not a folder, so no such file can
    // exist.
    return {std::nullopt, std::strerror(error), error == ENOENT || error == ENOTDIR, fault};
  }
  struct stat status {};
  // POSIX lets a folder be opened for reading, so it is recognised only here, on the open
  // descriptor.
  if (::fstat(file, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(file);
    return {std::nullopt, "is a folder", false, ffIsFolder};
  }
  std::string bytes;
  char buffer[65536];
  while (true) {
    const auto got = ::read(file, buffer, sizeof buffer);
    // A signal interrupted the read before any data came; it is simply repeated.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      ::close(file);
      return {std::nullopt, std::strerror(error), false};
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(file);
  return {std::move(bytes), {}, false};
}

std::optional<std::string> RemoveFileUtf8(std::string_view path) {
  // The copy supplies the terminating zero, which a string_view does not promise.
  if (::unlink(std::string(path).c_str()) == 0) return std::nullopt;
  return std::strerror(errno);
}

#endif

}  // namespace weektimer
