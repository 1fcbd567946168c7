// Reading and removing files on POSIX systems; file_reader_windows.cpp has
// the Windows side.
#include "files/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace weektimer {

TFileRead ReadFileUtf8(std::string_view path) {
  const std::string name(path);
  const int file = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) {
    const int error = errno;
    const TFileFault fault = error == EACCES || error == EPERM ? ffNoPermission
                             : error == ENAMETOOLONG           ? ffNameTooLong
                                                               : ffOther;
    return {std::nullopt, std::strerror(error), error == ENOENT || error == ENOTDIR, fault};
  }
  struct stat status {};
  if (::fstat(file, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(file);
    return {std::nullopt, "is a folder", false, ffIsFolder};
  }
  std::string bytes;
  char buffer[65536];
  while (true) {
    const auto got = ::read(file, buffer, sizeof buffer);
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
  if (::unlink(std::string(path).c_str()) == 0) return std::nullopt;
  return std::strerror(errno);
}

}  // namespace weektimer
