#include "code_output/file_writer.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <random>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <pthread.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// The Windows implementation is in file_writer_windows.cpp.

namespace weektimer {

std::string TFileError::Message() const {
  // As UTF-8 on every system: Windows' narrow form of a name would lose
  // whatever its code page cannot spell.
  const auto name = Path.u8string();
  return std::string(name.begin(), name.end()) + ": " + Text();
}

std::optional<TFileError> WriteFileAtomically(const std::filesystem::path& target,
                                              std::string_view bytes) {
  return WriteFileAtomically(target, [bytes](const TPieceWriter& write) { write(bytes); });
}

#ifdef _WIN32

std::optional<TFileError> WriteFileAtomically(const std::filesystem::path& target,
                                              const TPieceProducer& produce) {
  if (auto failure = WriteFileAtomicallyWide(target.native(), produce))
    return TFileError{*failure, target};
  return std::nullopt;
}

#else

namespace {

// A write that failed, with the system's error code; it ends the producer.
struct TWriteFailed {
  int Code;
};

TFileFault FaultOf(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return ffNoPermission;
    case ENOSPC:
    case EDQUOT:
      return ffNoSpace;
    case ENOENT:
    case ENOTDIR:
      return ffNoSuchFolder;
    case ENAMETOOLONG:
      return ffNameTooLong;
    case EISDIR:
      return ffIsFolder;
    case EROFS:
      return ffReadOnlyFileSystem;
    case EBUSY:
    case ETXTBSY:
      return ffBusy;
    case ELOOP:
      return ffLinkLoop;
    default:
      return ffOther;
  }
}

TWriteFailure SystemFailure(int error) { return {std::strerror(error), FaultOf(error)}; }

// The signals that end a program by default, and that a user or a closed
// pipe sends while a long write runs.
constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

sigset_t EndingSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int number : EndingSignals) sigaddset(&set, number);
  return set;
}

// The temporary file that an ending signal removes. Its name is in place
// before the file exists, so that the handler only has to unlink it.
char temporaryToRemove[PATH_MAX];
volatile std::sig_atomic_t temporaryExists = 0;

extern "C" void RemoveTemporaryAndEnd(int number) {
  if (temporaryExists) ::unlink(temporaryToRemove);
  // SA_RESETHAND has put the default action back: the program ends as the
  // signal would have ended it.
  ::raise(number);
}

// For the time of one write: an ending signal removes the temporary file
// before the program ends (where the signal had its default action, so that
// ignored ones stay ignored), and a write past the file-size limit fails with
// EFBIG instead of killing the program.
class TSignalGuard {
 public:
  TSignalGuard() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, &oldFileSize_);

    struct sigaction handler {};
    handler.sa_handler = RemoveTemporaryAndEnd;
    handler.sa_flags = static_cast<int>(SA_RESETHAND);
    handler.sa_mask = EndingSignalSet();
    for (std::size_t i = 0; i < std::size(EndingSignals); ++i) {
      struct sigaction old {};
      ::sigaction(EndingSignals[i], nullptr, &old);
      if (old.sa_handler != SIG_DFL) continue;
      installed_[i] = ::sigaction(EndingSignals[i], &handler, &old_[i]) == 0;
    }
  }
  ~TSignalGuard() {
    for (std::size_t i = 0; i < std::size(EndingSignals); ++i)
      if (installed_[i]) ::sigaction(EndingSignals[i], &old_[i], nullptr);
    ::sigaction(SIGXFSZ, &oldFileSize_, nullptr);
  }
  TSignalGuard(const TSignalGuard&) = delete;
  TSignalGuard& operator=(const TSignalGuard&) = delete;

 private:
  struct sigaction oldFileSize_ {};
  struct sigaction old_[std::size(EndingSignals)] = {};
  bool installed_[std::size(EndingSignals)] = {};
};

// Ending signals wait while this lives, and take effect when it ends.
class TEndingSignalsHeld {
 public:
  TEndingSignalsHeld() {
    const sigset_t ending = EndingSignalSet();
    ::pthread_sigmask(SIG_BLOCK, &ending, &previous_);
  }
  ~TEndingSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  TEndingSignalsHeld(const TEndingSignalsHeld&) = delete;
  TEndingSignalsHeld& operator=(const TEndingSignalsHeld&) = delete;

 private:
  sigset_t previous_{};
};

// Makes a new file that an ending signal removes; -1 with errno set when
// it cannot be made.
int CreateTemporary(const std::filesystem::path& name, mode_t mode) {
  const std::string& text = name.native();
  if (text.size() >= sizeof temporaryToRemove) {
    errno = ENAMETOOLONG;
    return -1;
  }
  TEndingSignalsHeld held;
  std::memcpy(temporaryToRemove, text.c_str(), text.size() + 1);
  const int fd = ::open(text.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  temporaryExists = fd >= 0;
  return fd;
}

// Removes the temporary file, or forgets it once it has become the target.
void ForgetTemporary(bool remove) {
  if (remove) ::unlink(temporaryToRemove);
  temporaryExists = 0;
}

// From the system's source: std::random_device first asks the processor
// what it offers, which is slow in a virtual machine (some 25 microseconds a run).
std::uint32_t RandomSeed() {
  std::uint32_t seed = 0;
  // getentropy rather than getrandom: the web edition's C library has only it.
  if (::getentropy(&seed, sizeof seed) == 0) return seed;
  return std::random_device{}();
}

// A name of 15 bytes, whatever the length of the target's: a long target
// name must not push it past the file system's limit.
std::filesystem::path TemporaryNameIn(const std::filesystem::path& folder) {
  static std::mt19937 generator{RandomSeed()};
  static constexpr char Letters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string name = ".wt";
  for (int i = 0; i < 8; ++i) name += Letters[generator() % (sizeof Letters - 1)];
  return folder / (name + ".tmp");
}

void WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      throw TWriteFailed{errno};
    }
    done += static_cast<std::size_t>(written);
  }
}

// Hands the producer a writer onto `fd`: nothing when every piece was
// written, else the code of the write that failed. Any other exception goes
// on after `cleanUp`.
template <class TCleanUp>
std::optional<int> Produce(int fd, const TPieceProducer& produce, TCleanUp cleanUp) {
  try {
    produce([fd](std::string_view bytes) { WriteAll(fd, bytes); });
  } catch (const TWriteFailed& failed) {
    return failed.Code;
  } catch (...) {
    cleanUp();
    throw;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> WriteToDescriptor(int fd, const TPieceProducer& produce) {
  if (const auto code = Produce(fd, produce, [] {})) return std::strerror(*code);
  return std::nullopt;
}

namespace {

// Gives the new file the old one's owner and group where the process may
// (root may give both, a user any group of their own), then its
// permissions: a change of owner clears set-user-ID bits.
void TakeOwnerAndMode(int fd, const struct stat& old) {
  struct stat made {};
  if (::fstat(fd, &made) == 0 && (made.st_uid != old.st_uid || made.st_gid != old.st_gid)) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
      [[maybe_unused]] const int groupOnly = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
  }
  ::fchmod(fd, old.st_mode & 07777);
}

std::optional<TWriteFailure> WriteThroughTemporary(const std::filesystem::path& file,
                                                   const struct stat* old,
                                                   const TPieceProducer& produce, int& error) {
  const auto folder = file.parent_path();
  int fd = -1;
  for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    // Only the owner may read it until it has the old file's permissions.
    fd = CreateTemporary(TemporaryNameIn(folder), old ? 0600 : 0666);
    if (fd < 0 && errno != EEXIST) {
      error = errno;
      return SystemFailure(errno);
    }
  }
  if (fd < 0) return TWriteFailure{"no temporary file could be made"};
  if (old) TakeOwnerAndMode(fd, *old);

  auto fail = [&](int code) {
    ::close(fd);
    ForgetTemporary(true);
    return SystemFailure(code);
  };
  const auto failed = Produce(fd, produce, [fd] {
    ::close(fd);
    ForgetTemporary(true);
  });
  if (failed) return fail(*failed);
  if (::fsync(fd) != 0) return fail(errno);
  if (::close(fd) != 0) {
    const int code = errno;
    ForgetTemporary(true);
    return SystemFailure(code);
  }
  if (::rename(temporaryToRemove, file.c_str()) != 0) {
    const int code = errno;
    ForgetTemporary(true);
    return SystemFailure(code);
  }
  ForgetTemporary(false);
  return std::nullopt;
}

// Writes the file itself, keeping its inode, links, owner and permissions.
// The old bytes are read first and written back when any step fails.
std::optional<TWriteFailure> WriteInPlace(const std::filesystem::path& file,
                                          const TPieceProducer& produce) {
  // A signal between cutting and writing back would leave half a file.
  TEndingSignalsHeld held;
  const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return SystemFailure(errno);
  std::string old;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int code = errno;
      ::close(fd);
      return SystemFailure(code);
    }
    old.append(buffer, static_cast<std::size_t>(got));
  }
  auto writeBack = [&] {
    bool back = ::lseek(fd, 0, SEEK_SET) == 0;
    try {
      if (back) WriteAll(fd, old);
    } catch (const TWriteFailed&) {
      back = false;
    }
    back = back && ::ftruncate(fd, static_cast<off_t>(old.size())) == 0 && ::fsync(fd) == 0;
    ::close(fd);
    return back;
  };
  auto fail = [&](int code) {
    TWriteFailure failure = SystemFailure(code);
    failure.OldContent = writeBack() ? ocWrittenBack : ocLost;
    return failure;
  };
  if (::lseek(fd, 0, SEEK_SET) != 0) {
    const int code = errno;
    ::close(fd);
    return SystemFailure(code);
  }
  if (const auto code = Produce(fd, produce, writeBack)) return fail(*code);
  // Cut to what was written.
  const off_t length = ::lseek(fd, 0, SEEK_CUR);
  if (length < 0 || ::ftruncate(fd, length) != 0 || ::fsync(fd) != 0) return fail(errno);
  // The new content is on the disk now.
  ::close(fd);
  return std::nullopt;
}

// Where a symbolic link leads, followed to its end: the file to write. A
// name that is no link is its own end.
std::optional<TWriteFailure> FollowLinks(std::filesystem::path& file) {
  for (int hop = 0;; ++hop) {
    struct stat link {};
    if (::lstat(file.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return std::nullopt;
    if (hop == 40) return SystemFailure(ELOOP);
    std::error_code error;
    const auto linked = std::filesystem::read_symlink(file, error);
    if (error) return SystemFailure(error.value());
    file = linked.is_absolute() ? linked : file.parent_path() / linked;
  }
}

std::optional<TWriteFailure> WriteResolved(const std::filesystem::path& file,
                                           const TPieceProducer& produce) {
  TSignalGuard guard;
  struct stat old {};
  const bool exists = ::stat(file.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return SystemFailure(errno);
  if (exists) {
    // Renaming over anything but a regular file would replace the folder,
    // device or pipe itself instead of writing to it.
    if (S_ISDIR(old.st_mode)) return TWriteFailure{"is a folder", ffIsFolder};
    if (!S_ISREG(old.st_mode)) return TWriteFailure{"is not a regular file", ffNotRegularFile};
    // The user protected it (a rename would not ask the file).
    if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) {
      if (errno == EACCES && (old.st_mode & 0222) == 0)
        return TWriteFailure{"the file is read-only", ffReadOnly};
      return SystemFailure(errno);
    }
    // A new inode would split the links: the others would keep the old bytes.
    if (old.st_nlink > 1) return WriteInPlace(file, produce);
  }
  int error = 0;
  auto failure = WriteThroughTemporary(file, exists ? &old : nullptr, produce, error);
  // A folder of someone else's, with a file the user may write.
  if (failure && exists && (error == EACCES || error == EPERM)) return WriteInPlace(file, produce);
  return failure;
}

std::optional<TWriteFailure> WriteFile(const std::filesystem::path& target,
                                       const TPieceProducer& produce) {
  // A name without a folder is written in the current one.
  auto file = target.has_parent_path() ? target : std::filesystem::path(".") / target;
  if (auto failure = FollowLinks(file)) return failure;
  auto failure = WriteResolved(file, produce);
  // "No such file or directory" alone would be puzzling for a link that is there.
  if (failure && file != target && file != std::filesystem::path(".") / target) {
    const auto linked = file.u8string();
    failure->LinkedTo.assign(linked.begin(), linked.end());
  }
  return failure;
}

}  // namespace

std::optional<TFileError> WriteFileAtomically(const std::filesystem::path& target,
                                              const TPieceProducer& produce) {
  std::optional<TWriteFailure> failure;
  if (target.empty())
    failure = TWriteFailure{"no file name given", ffNoName};
  else
    failure = WriteFile(target, produce);
  if (!failure) return std::nullopt;
  return TFileError{*failure, target};
}

std::optional<TWriteFailure> SaveFileUtf8(std::string_view target, const TPieceProducer& produce) {
  if (auto error = WriteFileAtomically(std::u8string(target.begin(), target.end()), produce))
    return static_cast<TWriteFailure>(*error);
  return std::nullopt;
}

#endif

}  // namespace weektimer
