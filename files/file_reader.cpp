// Reading files within limits, on every system, and opening and removing
// them on POSIX systems; file_reader_windows.cpp has the Windows side.
#include "files/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace weektimer {

namespace {

constexpr std::size_t Unlimited = std::numeric_limits<std::size_t>::max();

TFileRead TooLarge(std::optional<std::uint64_t> size) {
  return {std::nullopt, "larger than the limit", false, ffTooLarge, false, size};
}

// Reads from a descriptor, not a stream: a stream would take a folder or a
// closed descriptor for an empty input. The number of bytes read, 0 at the
// end; nothing, with errno set, when the read failed.
std::optional<std::size_t> ReadSome(int descriptor, char* buffer, std::size_t size) {
  for (;;) {
#ifdef _WIN32
    const int got =
        ::_read(descriptor, buffer, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
#else
    const ssize_t got = ::read(descriptor, buffer, size);
#endif
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) return std::nullopt;
  }
}

// Reads `descriptor` to its end within `limits`. A file of a known size is
// read straight into a string of that size and one byte more, which finds
// its end: no piece copied, no string that doubled as it grew. What has no
// size is read 64 KiB at a time, and its lines are measured as they come,
// so that an endless line stops it at once; a file's size is already within
// the limit, and the caller refuses its long lines.
TFileRead ReadOn(int descriptor, const TReadLimits& limits,
                 std::optional<std::uint64_t> expectedSize) {
  // Some files tell a size of 0 and still hold bytes (those under /proc).
  const bool sized = expectedSize.value_or(0) > 0;
  const std::size_t piece =
      sized ? static_cast<std::size_t>(std::min<std::uint64_t>(*expectedSize, limits.MaxSize)) + 1
            : std::size_t{64} << 10;
  std::string content;
  if (sized) content.reserve(piece);
  std::size_t lineStart = 0;  // of the last line read
  for (;;) {
    const std::size_t old = content.size();
    // One byte past the size limit tells an input that passes it. A file
    // fills the room made for it first, so finding its end grows nothing.
    const std::size_t room = limits.MaxSize - std::min(old, limits.MaxSize);
    const std::size_t roomAndOne = room == Unlimited ? room : room + 1;
    const std::size_t spare = content.capacity() - old;
    const std::size_t want = std::min(roomAndOne, sized && spare > 0 ? spare : piece);
    // Grown by doubling, but never past the limit, so that an input refused
    // there takes no room beyond it: moved into a string made at the new
    // size, which reserve() would round up to twice the old one.
    const std::size_t ceiling = limits.MaxSize == Unlimited ? Unlimited : limits.MaxSize + 1;
    if (content.capacity() < old + want) {
      std::string grown;
      grown.reserve(std::max(old + want, std::min(2 * content.capacity(), ceiling)));
      grown.append(content);
      content.swap(grown);
    }
    // The bytes made room for are read over at once; only a piece's worth
    // is ever filled first.
    content.resize(old + want);
    const auto got = ReadSome(descriptor, content.data() + old, want);
    if (!got) return {std::nullopt, std::strerror(errno), false, ffOther, true};
    content.resize(old + *got);
    if (*got == 0) break;
    if (content.size() > limits.MaxSize) return TooLarge(std::nullopt);
    // Every line of the piece, not only its last: a long line inside it
    // stops the reading as well.
    if (!sized && limits.MaxLineLength != Unlimited) {
      for (std::size_t at = old; at < content.size(); ++at) {
        if (content[at] == '\n' || content[at] == '\r') lineStart = at + 1;
        if (at + 1 - lineStart > limits.MaxLineLength) return {std::move(content)};
      }
    }
  }
  return {std::move(content)};
}

#ifndef _WIN32
TFileFault OpenFault(int error) {
  return error == EACCES || error == EPERM ? ffNoPermission
         : error == ENAMETOOLONG           ? ffNameTooLong
                                           : ffOther;
}
#endif

}  // namespace

TFileRead ReadFileUtf8(std::string_view path, const TReadLimits& limits) {
#ifdef _WIN32
  TFileRead failed;
  const int file = OpenSharedToReadUtf8(path, failed);
  if (file < 0) return failed;
  struct _stat64 status {};
  const bool sized = ::_fstat64(file, &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG;
#else
  const int file = ::open(std::string(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) {
    const int error = errno;
    return {std::nullopt, std::strerror(error), error == ENOENT || error == ENOTDIR,
            OpenFault(error)};
  }
  struct stat status {};
  const bool known = ::fstat(file, &status) == 0;
  // A folder opens like a file here; its read would fail.
  if (known && S_ISDIR(status.st_mode)) {
    ::close(file);
    return {std::nullopt, "is a folder", false, ffIsFolder};
  }
  const bool sized = known && S_ISREG(status.st_mode);
#endif
  // What has no size (a device, a pipe) is read on in pieces alike; a file
  // that grows meanwhile is read on to its end.
  std::optional<std::uint64_t> size;
  if (sized) size = static_cast<std::uint64_t>(status.st_size);
  TFileRead read = size && *size > limits.MaxSize ? TooLarge(size) : ReadOn(file, limits, size);
#ifdef _WIN32
  ::_close(file);
#else
  ::close(file);
#endif
  return read;
}

TFileRead ReadStandardInput(const TReadLimits& limits) {
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);
#endif
  return ReadOn(0, limits, std::nullopt);
}

#ifndef _WIN32
std::optional<std::string> RemoveFileUtf8(std::string_view path) {
  if (::unlink(std::string(path).c_str()) == 0) return std::nullopt;
  return std::strerror(errno);
}
#endif

}  // namespace weektimer
