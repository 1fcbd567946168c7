#include "files/file_writer.h"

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

#ifdef _WIN32

std::optional<TFileError> WriteFileAtomically(const std::filesystem::path& target,
                                              std::string_view bytes) {
  if (auto failure = WriteFileAtomicallyWide(target.native(), bytes))
    return TFileError{*failure, target};
  return std::nullopt;
}

#else

namespace {

// A write that failed, with the system's error code.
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

// From the system's source rather than std::random_device, which first asks
// the processor what it offers, slowly in a virtual machine.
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

// Writes all of `bytes` to `fd`: nothing when they were written, else the
// code of the write that failed.
std::optional<int> WrittenAll(int fd, std::string_view bytes) {
  try {
    WriteAll(fd, bytes);
  } catch (const TWriteFailed& failed) {
    return failed.Code;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> WriteToDescriptor(int fd, std::string_view bytes) {
  if (const auto code = WrittenAll(fd, bytes)) return std::strerror(*code);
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

// The folder refuses a new name or a rename: the user may not write it, or
// it is sticky and the file is someone else's. The file itself may still be
// writable.
bool RenameRefused(int error) { return error == EACCES || error == EPERM; }

// Reads what is left of `fd` into `bytes`: 0, or the system's error code.
int ReadAll(int fd, std::string& bytes) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) return 0;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

// Writes `bytes` over the file itself, keeping its inode, links, owner and
// permissions. The old bytes are read first and written back when any step
// fails.
std::optional<TWriteFailure> WriteInPlace(const std::filesystem::path& file,
                                          std::string_view bytes) {
  // A signal between cutting and writing back would leave half a file.
  TEndingSignalsHeld held;
  const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return SystemFailure(errno);
  std::string old;
  if (const int code = ReadAll(fd, old); code != 0 || ::lseek(fd, 0, SEEK_SET) != 0) {
    const int error = code != 0 ? code : errno;
    ::close(fd);
    return SystemFailure(error);
  }
  auto writeBack = [&] {
    bool back = ::lseek(fd, 0, SEEK_SET) == 0;
    try {
      if (back) WriteAll(fd, old);
    } catch (const TWriteFailed&) {
      back = false;
    }
    return back && ::ftruncate(fd, static_cast<off_t>(old.size())) == 0 && ::fsync(fd) == 0;
  };
  std::optional<TWriteFailure> failure;
  try {
    WriteAll(fd, bytes);
    // Cut to what was written; then the new content is on the disk.
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || ::fsync(fd) != 0)
      throw TWriteFailed{errno};
  } catch (const TWriteFailed& failed) {
    failure = SystemFailure(failed.Code);
    failure->OldContent = writeBack() ? ocWrittenBack : ocLost;
  }
  ::close(fd);
  return failure;
}

// Writes what the temporary file `name` holds into `file` in place, for
// when the folder refuses the rename.
std::optional<TWriteFailure> CopyInPlace(const char* name, const std::filesystem::path& file) {
  const int copy = ::open(name, O_RDONLY | O_CLOEXEC);
  if (copy < 0) return SystemFailure(errno);
  std::string bytes;
  const int code = ReadAll(copy, bytes);
  ::close(copy);
  if (code != 0) return SystemFailure(code);
  return WriteInPlace(file, bytes);
}

// Writes a temporary file beside `file` and renames it over `file`; when
// the folder refuses either and the file exists, writes `file` in place.
// The new file takes the rights of `rights`: the old file's, or those of
// the file it is a copy of.
std::optional<TWriteFailure> WriteThroughTemporary(const std::filesystem::path& file,
                                                   const struct stat* old,
                                                   const struct stat* rights,
                                                   std::string_view bytes) {
  const auto folder = file.parent_path();
  int fd = -1;
  for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    // Only the owner may read it until it has the old file's permissions.
    fd = CreateTemporary(TemporaryNameIn(folder), rights ? 0600 : 0666);
    if (fd < 0 && errno != EEXIST) {
      if (old && RenameRefused(errno)) return WriteInPlace(file, bytes);
      return SystemFailure(errno);
    }
  }
  if (fd < 0) return TWriteFailure{"no temporary file could be made"};
  if (rights) TakeOwnerAndMode(fd, *rights);

  auto fail = [&](int code) {
    ::close(fd);
    ForgetTemporary(true);
    return SystemFailure(code);
  };
  if (const auto failed = WrittenAll(fd, bytes)) return fail(*failed);
  if (::fsync(fd) != 0) return fail(errno);
  if (::close(fd) != 0) {
    const int code = errno;
    ForgetTemporary(true);
    return SystemFailure(code);
  }
  if (::rename(temporaryToRemove, file.c_str()) != 0) {
    const int code = errno;
    std::optional<TWriteFailure> failure = SystemFailure(code);
    if (old && RenameRefused(code)) failure = CopyInPlace(temporaryToRemove, file);
    ForgetTemporary(true);
    return failure;
  }
  ForgetTemporary(false);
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

// What is at a target's place, once its links are followed.
struct TTarget {
  std::filesystem::path File;  // the file to write
  bool Exists = false;
  struct stat Old {};  // its status when it exists
};

// Whether `target` may be written now: an existing file must be a regular
// one that this user may write, a new one needs a folder where it can be
// made. The writer asks this first, so a check and a write give one answer.
std::optional<TWriteFailure> Examine(const std::filesystem::path& target, TTarget& found) {
  if (target.empty()) return TWriteFailure{"no file name given", ffNoName};
  // A name without a folder is written in the current one.
  found.File = target.has_parent_path() ? target : std::filesystem::path(".") / target;
  if (auto failure = FollowLinks(found.File)) return failure;
  const char* name = found.File.c_str();
  found.Exists = ::stat(name, &found.Old) == 0;
  if (!found.Exists) {
    if (errno != ENOENT) return SystemFailure(errno);
    // The temporary file, or the file itself, is made in the folder.
    if (::faccessat(AT_FDCWD, found.File.parent_path().c_str(), W_OK | X_OK, AT_EACCESS) != 0)
      return SystemFailure(errno);
    return std::nullopt;
  }
  const struct stat& old = found.Old;
  // Renaming over anything but a regular file would replace the folder,
  // device or pipe itself instead of writing to it.
  if (S_ISDIR(old.st_mode)) return TWriteFailure{"is a folder", ffIsFolder};
  if (!S_ISREG(old.st_mode)) return TWriteFailure{"is not a regular file", ffNotRegularFile};
  // The user protected it (a rename would not ask the file). Root may write
  // anything, but a file without a write bit is one that someone protected.
  const bool noWriteBit = (old.st_mode & 0222) == 0;
  if (::faccessat(AT_FDCWD, name, W_OK, AT_EACCESS) != 0 && !(errno == EACCES && noWriteBit))
    return SystemFailure(errno);
  if (noWriteBit) return TWriteFailure{"the file is read-only", ffReadOnly};
  return std::nullopt;
}

// Names the file a symbolic link led to in a failure: "No such file or
// directory" alone would be puzzling for a link that is there.
std::optional<TWriteFailure> NamingTheLink(std::optional<TWriteFailure> failure,
                                           const std::filesystem::path& target,
                                           const TTarget& found) {
  if (failure && !found.File.empty() && found.File != target &&
      found.File != std::filesystem::path(".") / target) {
    const auto linked = found.File.u8string();
    failure->LinkedTo.assign(linked.begin(), linked.end());
  }
  return failure;
}

std::optional<TWriteFailure> WriteExamined(const TTarget& target, std::string_view bytes,
                                           const struct stat* rightsOf) {
  // A new inode would split the links: the others would keep the old bytes.
  if (target.Exists && target.Old.st_nlink > 1) return WriteInPlace(target.File, bytes);
  const struct stat* old = target.Exists ? &target.Old : nullptr;
  return WriteThroughTemporary(target.File, old, rightsOf ? rightsOf : old, bytes);
}

// `rightsOf`: the file whose rights the new one takes; nothing: the old
// file's own.
std::optional<TWriteFailure> WriteFile(const std::filesystem::path& target, std::string_view bytes,
                                       const std::filesystem::path* rightsOf = nullptr) {
  TSignalGuard guard;
  TTarget found;
  struct stat model {};
  const bool modelled = rightsOf && ::stat(rightsOf->c_str(), &model) == 0;
  auto failure = Examine(target, found);
  if (!failure) failure = WriteExamined(found, bytes, modelled ? &model : nullptr);
  return NamingTheLink(std::move(failure), target, found);
}

}  // namespace

std::optional<TFileError> WriteFileAtomically(const std::filesystem::path& target,
                                              std::string_view bytes) {
  if (auto failure = WriteFile(target, bytes)) return TFileError{*failure, target};
  return std::nullopt;
}

std::optional<TWriteFailure> SaveFileUtf8(std::string_view target, std::string_view bytes) {
  return WriteFile(std::u8string(target.begin(), target.end()), bytes);
}

std::optional<TWriteFailure> SaveCopyUtf8(std::string_view target, std::string_view bytes,
                                          std::string_view original) {
  const std::filesystem::path model = std::u8string(original.begin(), original.end());
  return WriteFile(std::u8string(target.begin(), target.end()), bytes, &model);
}

std::optional<TWriteFailure> CheckWritableUtf8(std::string_view target) {
  const std::filesystem::path path = std::u8string(target.begin(), target.end());
  TTarget found;
  return NamingTheLink(Examine(path, found), path, found);
}

#endif

}  // namespace weektimer
