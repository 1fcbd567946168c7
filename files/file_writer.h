// Writing a file so that it is either wholly replaced or left as it was.
//
// The bytes go to a temporary file with a short random name in the target's
// folder, which is flushed to disk and then renamed over the target. The new
// file takes the old one's permissions and, where the process may set them,
// its owner and group. On any failure the temporary file is removed and the
// target keeps its old content; the caller gets the reason to show. While the
// temporary file exists, a signal that ends the program (interrupt,
// termination, hang-up, broken pipe) removes it first, and a write past the
// file-size limit fails as "File too large" instead of killing the program.
// On Windows the temporary file is marked to go with its handle until it is
// whole, so that however the program ends it leaves none behind.
//
// What the user set on an existing file is kept:
// - a file the user may not write, one with no write bit (for root too) or
//   a read-only file on Windows is refused, and nothing changes;
// - a file with more than one hard link, or one whose folder refuses the
//   temporary file or the rename (a folder of someone else's, a sticky
//   folder such as /tmp) while the file itself is writable, is written in
//   place: the new content is made whole first, the old bytes are read, and
//   if any step of the write fails they are written back (the failure says
//   whether that worked). Signals that end the program wait until such a
//   write is done.
//
// Through a symbolic link the file it names is written and the link kept; a
// loop of links is refused. Used for the code file and for every file the
// command line writes, one write at a time (the signal handling is the
// process's own).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace weektimer {

// The kind of a failure, for messages in words other than the system's.
enum TFileFault {
  ffOther,               // only the system's words say it
  ffNoPermission,        // the user may not write there
  ffReadOnly,            // the file is marked read-only
  ffNoSpace,             // the disk or the user's quota is full
  ffNoSuchFolder,        // a folder of the path does not exist
  ffNameTooLong,         // the name or the path is too long
  ffIsFolder,            // the target is a folder
  ffReadOnlyFileSystem,  // the disk is mounted or protected read-only
  ffBusy,                // the device or the file is busy
  ffHeldOpen,            // another program holds the file open and shares it not
  ffNotRegularFile,      // a pipe, device or socket
  ffLinkLoop,            // symbolic links that lead round in a circle
  ffNoName,              // no file name at all
  ffTooLarge,            // larger than the reader's limit (reading only)
};

// What became of the old content when a write in place failed.
enum TOldContent {
  ocUntouched,    // the target was not written (the usual case)
  ocWrittenBack,  // it was written in place, and its old bytes are back
  ocLost,         // it was written in place, and its old bytes could not be put back
};

// Why a write failed.
struct TWriteFailure {
  // The system's words (e.g. "No space left on device") or ours, in English.
  std::string Reason = {};
  TFileFault Fault = ffOther;
  TOldContent OldContent = ocUntouched;
  std::string LinkedTo = {};  // the file a symbolic link led to, when that is what failed

  // The reason with what became of the old content and where a link led,
  // in English.
  std::string Text() const;
};

struct TFileError : TWriteFailure {
  std::filesystem::path Path;

  // "PATH: TEXT", for messages.
  std::string Message() const;
};

// Writes `bytes` to `target`, replacing it atomically. Nothing on success.
std::optional<TFileError> WriteFileAtomically(const std::filesystem::path& target,
                                              std::string_view bytes);

// The same for a file name in UTF-8, with the failure in parts, so that the
// window can say it in its own words. On Windows this one needs nothing of
// std::filesystem, whose conversions of names bring all of the C++ locales
// into a static executable: the window's program stays small with it.
std::optional<TWriteFailure> SaveFileUtf8(std::string_view target, std::string_view bytes);

// The same for a copy of `original` (a backup): the file takes the
// original's permissions and, where the process may set them, its owner and
// group, whether or not it existed, so that a protected file's copy is as
// protected. A copy written in place keeps its own.
std::optional<TWriteFailure> SaveCopyUtf8(std::string_view target, std::string_view bytes,
                                          std::string_view original);

// Whether SaveFileUtf8(target, …) could write target now, leaving nothing
// behind: an existing file must be writable by this user (a file with no
// write bit is refused for root too) and, on Windows, open to a write in
// place beside the programs that hold it open; a new one needs a folder
// where it can be made. The failure is the one the write would give.
std::optional<TWriteFailure> CheckWritableUtf8(std::string_view target);

#ifndef _WIN32
// Writes all of `bytes` to the open descriptor `fd` (standard output). The
// system's words when a write failed.
std::optional<std::string> WriteToDescriptor(int fd, std::string_view bytes);
#endif

#ifdef _WIN32
// The Windows implementation of all of them, on the system's own UTF-16
// names.
// `rightsOf`: the file whose rights the new one takes, as SaveCopyUtf8's.
std::optional<TWriteFailure> WriteFileAtomicallyWide(const std::wstring& target,
                                                     std::string_view bytes,
                                                     const std::wstring* rightsOf = nullptr);
#endif

}  // namespace weektimer
