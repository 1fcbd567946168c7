#include "code_output/file_writer.h"

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// The Windows implementation is in file_writer_windows.cpp.

namespace weektimer {

std::string TFileError::Message() const {
  // As UTF-8 on every system: Windows' narrow form of a name would lose
  // whatever its code page cannot spell.
  const auto name = Path.u8string();
  return std::string(name.begin(), name.end()) + ": " + Reason;
}

std::optional<TFileError> WriteFileAtomically(const std::filesystem::path& target,
                                              std::string_view bytes) {
  return WriteFileAtomically(target, [bytes](const TPieceWriter& write) { write(bytes); });
}

#ifdef _WIN32

std::optional<TFileError> WriteFileAtomically(const std::filesystem::path& target,
                                              const TPieceProducer& produce) {
  if (auto reason = WriteFileAtomicallyWide(target.native(), produce))
    return TFileError{target, *reason};
  return std::nullopt;
}

#else

namespace {

// A write that failed, with the system's error code; it ends the producer.
struct TWriteFailed {
  int Code;
};

std::filesystem::path TemporaryNameBeside(const std::filesystem::path& target, unsigned attempt) {
  static std::mt19937 generator{std::random_device{}()};
  // Built on the native name, so that no character of it is converted.
  std::filesystem::path name = ".";
  name += target.filename();
  name += ".tmp" + std::to_string(generator() % 1000000u) + "-" + std::to_string(attempt);
  return target.parent_path() / name;
}

std::optional<TFileError> WriteFileAtomicallyImpl(const std::filesystem::path& target,
                                                  const TPieceProducer& produce) {
  int fd = -1;
  std::filesystem::path temporary;
  for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = TemporaryNameBeside(target, attempt);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return TFileError{target, std::strerror(errno)};
  }
  if (fd < 0) return TFileError{target, "no temporary file could be made"};
  // A replaced file keeps its permissions.
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);

  auto fail = [&](int error) {
    ::close(fd);
    ::unlink(temporary.c_str());
    return TFileError{target, std::strerror(error)};
  };
  auto write = [fd](std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (written < 0) {
        if (errno == EINTR) continue;
        throw TWriteFailed{errno};
      }
      done += static_cast<std::size_t>(written);
    }
  };
  try {
    produce(write);
  } catch (const TWriteFailed& failed) {
    return fail(failed.Code);
  } catch (...) {
    ::close(fd);
    ::unlink(temporary.c_str());
    throw;
  }
  if (::fsync(fd) != 0) return fail(errno);
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return TFileError{target, std::strerror(error)};
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return TFileError{target, std::strerror(error)};
  }
  return std::nullopt;
}

}  // namespace

std::optional<TFileError> WriteFileAtomically(const std::filesystem::path& target,
                                              const TPieceProducer& produce) {
  if (target.empty()) return TFileError{target, "no file name given"};
  std::error_code error;
  // Renaming over anything but a regular file would replace the folder,
  // device or pipe itself instead of writing to it.
  const auto status = std::filesystem::status(target, error);
  if (std::filesystem::is_directory(status)) return TFileError{target, "is a folder"};
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    return TFileError{target, "is not a regular file"};
  // Through a symbolic link, replace the file it names and keep the link.
  auto file = target;
  for (int hop = 0; hop < 40 && std::filesystem::is_symlink(file, error); ++hop) {
    const auto linked = std::filesystem::read_symlink(file, error);
    if (error) break;
    file = linked.is_absolute() ? linked : file.parent_path() / linked;
  }
  // A name without a folder is written in the current one.
  const auto absolute = file.has_parent_path() ? file : std::filesystem::path(".") / file;
  auto result = WriteFileAtomicallyImpl(absolute, produce);
  if (result) result->Path = target;
  return result;
}

std::optional<std::string> WriteFileAtomicallyUtf8(std::string_view target,
                                                   std::string_view bytes) {
  if (auto error = WriteFileAtomically(std::u8string(target.begin(), target.end()), bytes))
    return error->Message();
  return std::nullopt;
}

#endif

}  // namespace weektimer
