// The atomic file writer on Windows, on UTF-16 names and the Win32 calls
// alone: no std::filesystem operation or path conversion, so a program that
// writes through SaveFileUtf8 links none of the C++ locales.
#include <windows.h>
// After windows.h, which it needs.
#include <aclapi.h>

#include <algorithm>
#include <random>
#include <system_error>

#include "files/file_writer.h"
#include "files/windows_names.h"

namespace weektimer {

namespace {

// A write that failed, with the system's error code.
struct TWriteFailed {
  DWORD Code;
};

TFileFault FaultOf(DWORD code) {
  switch (code) {
    case ERROR_ACCESS_DENIED:
      return ffNoPermission;
    case ERROR_FILE_READ_ONLY:
      return ffReadOnly;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ffNoSpace;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_DIRECTORY:
      return ffNoSuchFolder;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
      return ffNameTooLong;
    case ERROR_WRITE_PROTECT:
      return ffReadOnlyFileSystem;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return ffHeldOpen;
    case ERROR_BUSY:
    case ERROR_DRIVE_LOCKED:
      return ffBusy;
    case ERROR_CANT_RESOLVE_FILENAME:
      return ffLinkLoop;
    default:
      return ffOther;
  }
}

TWriteFailure SystemFailure(DWORD code) {
  return {std::system_category().message(static_cast<int>(code)), FaultOf(code)};
}

// Where the file name starts: after the last folder separator or drive.
std::size_t NameStart(const std::wstring& path) {
  return path.find_last_of(L"\\/:") + 1;  // npos + 1 == 0
}

// A name of 15 characters in the folder of `target`, whatever the length of
// the target's own: a long target name must not push it past the file
// system's limit.
std::wstring TemporaryNameBeside(const std::wstring& target) {
  static std::mt19937 generator{std::random_device{}()};
  static constexpr wchar_t Letters[] = L"0123456789abcdefghijklmnopqrstuvwxyz";
  std::wstring name = target.substr(0, NameStart(target)) + L".wt";
  for (int i = 0; i < 8; ++i) name += Letters[generator() % (std::size(Letters) - 1)];
  return name + L".tmp";
}

void WriteAll(HANDLE file, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr))
      throw TWriteFailed{GetLastError()};
    done += written;
  }
}

// Reads what is left of `file` into `bytes`: 0, or the system's error code.
DWORD ReadAll(HANDLE file, std::string& bytes) {
  char buffer[65536];
  for (DWORD got = 0;; bytes.append(buffer, got)) {
    if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) return GetLastError();
    if (got == 0) return 0;
  }
}

bool Rewind(HANDLE file) {
  LARGE_INTEGER start{};
  return SetFilePointerEx(file, start, nullptr, FILE_BEGIN);
}

// How a write in place opens the file: beside a program that holds it open
// and shares its reading and writing (as editors and the C runtime do), as
// the README promises. The check before a write opens it so too, so that a
// file held without that sharing is refused before anything is asked.
HANDLE OpenInPlace(const std::wstring& target) {
  return CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Writes `bytes` over the file itself, keeping its links, attributes and
// security. The old bytes are read first and written back when any step
// fails.
std::optional<TWriteFailure> WriteInPlace(const std::wstring& target, std::string_view bytes) {
  HANDLE file = OpenInPlace(target);
  if (file == INVALID_HANDLE_VALUE) return SystemFailure(GetLastError());
  // Marked read-only since it was looked at: a user who may open it anyway
  // (wine's root) must not write it either.
  BY_HANDLE_FILE_INFORMATION information{};
  if (GetFileInformationByHandle(file, &information) &&
      (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY)) {
    CloseHandle(file);
    return TWriteFailure{"the file is read-only", ffReadOnly};
  }
  std::string old;
  if (const DWORD code = ReadAll(file, old); code != 0 || !Rewind(file)) {
    const DWORD error = code != 0 ? code : GetLastError();
    CloseHandle(file);
    return SystemFailure(error);
  }
  auto writeBack = [&] {
    bool back = Rewind(file);
    try {
      if (back) WriteAll(file, old);
    } catch (const TWriteFailed&) {
      back = false;
    }
    return back && SetEndOfFile(file) && FlushFileBuffers(file);
  };
  std::optional<TWriteFailure> failure;
  try {
    WriteAll(file, bytes);
    if (!SetEndOfFile(file) || !FlushFileBuffers(file)) throw TWriteFailed{GetLastError()};
  } catch (const TWriteFailed& failed) {
    failure = SystemFailure(failed.Code);
    failure->OldContent = writeBack() ? ocWrittenBack : ocLost;
  }
  CloseHandle(file);
  return failure;
}

// What is at the target's place.
struct TTarget {
  bool Exists = false;
  DWORD Attributes = 0;
  bool InPlace = false;  // more than one hard link: only a write in place keeps them
};

// Whether `target` may be written now: an existing file must be a regular
// one that this user may open for writing, a new one needs a folder where it
// can be made. The writer asks this first, so a check and a write give one
// answer.
std::optional<TWriteFailure> Examine(const std::wstring& target, TTarget& found) {
  if (target.empty()) return TWriteFailure{"no file name given", ffNoName};
  found.Attributes = GetFileAttributesW(target.c_str());
  found.Exists = found.Attributes != INVALID_FILE_ATTRIBUTES;
  if (!found.Exists) {
    const DWORD code = GetLastError();
    if (code != ERROR_FILE_NOT_FOUND) return SystemFailure(code);
    // The temporary file, or the file itself, is made in the folder. Wine
    // opens a folder to add files to whatever its rights, so a file is made
    // there to tell, and goes with its handle.
    HANDLE probe =
        CreateFileW(TemporaryNameBeside(target).c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                    CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
      const DWORD failed = GetLastError();
      // A name of the same 8 random letters: the folder takes files.
      return failed == ERROR_FILE_EXISTS ? std::nullopt
                                         : std::optional<TWriteFailure>(SystemFailure(failed));
    }
    CloseHandle(probe);
    return std::nullopt;
  }
  // Renaming over anything but a regular file would replace the folder or
  // device itself instead of writing to it.
  if (found.Attributes & FILE_ATTRIBUTE_DIRECTORY) return TWriteFailure{"is a folder", ffIsFolder};
  // The user protected it (a replacement would not ask the file).
  if (found.Attributes & FILE_ATTRIBUTE_READONLY)
    return TWriteFailure{"the file is read-only", ffReadOnly};
  // A program holding it open may stop the replacement; a write in place
  // beside it must then work.
  HANDLE existing = OpenInPlace(target);
  if (existing == INVALID_HANDLE_VALUE) return SystemFailure(GetLastError());
  std::optional<TWriteFailure> refused;
  BY_HANDLE_FILE_INFORMATION information{};
  if (GetFileType(existing) != FILE_TYPE_DISK)
    refused = TWriteFailure{"is not a regular file", ffNotRegularFile};
  else if (GetFileInformationByHandle(existing, &information))
    found.InPlace = information.nNumberOfLinks > 1;
  CloseHandle(existing);
  return refused;
}

// The folder refuses the temporary file, or the rename over the target (the
// folder's rights, or a program that holds the target open and does not
// share its removal: Windows says the old file could not be removed, wine
// that it is shared), while the user may still write the target.
bool ReplaceRefused(DWORD code) {
  return code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION ||
         code == ERROR_UNABLE_TO_REMOVE_REPLACED;
}

// Puts the temporary file in the target's place. ReplaceFileW keeps the old
// file's owner, permissions and streams; it first moves the old file to a
// backup name of ours, so that a failure half way leaves nothing under a
// name of its own making: the old file is moved back, and the caller
// removes the temporary file.
DWORD Replace(const std::wstring& target, const std::wstring& temporary) {
  const std::wstring backup = TemporaryNameBeside(target);
  if (ReplaceFileW(target.c_str(), temporary.c_str(), backup.c_str(),
                   REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
    DeleteFileW(backup.c_str());
    return 0;
  }
  const DWORD code = GetLastError();
  if (GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES)
    MoveFileExW(backup.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
  DeleteFileW(backup.c_str());
  return code;
}

// Writes what the temporary file holds into the target in place.
std::optional<TWriteFailure> CopyInPlace(const std::wstring& temporary,
                                         const std::wstring& target) {
  HANDLE copy = CreateFileW(temporary.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (copy == INVALID_HANDLE_VALUE) return SystemFailure(GetLastError());
  std::string bytes;
  const DWORD code = ReadAll(copy, bytes);
  CloseHandle(copy);
  if (code != 0) return SystemFailure(code);
  return WriteInPlace(target, bytes);
}

// Gives `file` the permissions of `model` and, where this user may set them,
// its owner and group. The permissions inherited from the folder come with
// the folder, as for `model` beside it.
void TakeRightsOf(const std::wstring& model, const std::wstring& file) {
  // Wine maps a file's permissions to the POSIX mode and back, so that the
  // owner's rights become the group's too (an owner-only file would come
  // out 0770): there a new file keeps the mode the user's umask gives it.
  if (UnderWine()) return;
  PSID owner = nullptr;
  PSID group = nullptr;
  PACL permissions = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoW(
          model.c_str(), SE_FILE_OBJECT,
          OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
          &owner, &group, &permissions, nullptr, &descriptor) != ERROR_SUCCESS)
    return;
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  GetSecurityDescriptorControl(descriptor, &control, &revision);
  const SECURITY_INFORMATION dacl =
      DACL_SECURITY_INFORMATION |
      ((control & SE_DACL_PROTECTED) ? PROTECTED_DACL_SECURITY_INFORMATION
                                     : UNPROTECTED_DACL_SECURITY_INFORMATION);
  std::wstring name = file;  // the call takes a name it may write
  if (SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                            dacl | OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION, owner,
                            group, permissions, nullptr) != ERROR_SUCCESS)
    SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT, dacl, nullptr, nullptr, permissions,
                          nullptr);
  LocalFree(descriptor);
}

// Marks the temporary file to go when its last handle closes, or keeps it:
// a program ended by Ctrl+C or by another program leaves none behind.
bool RemoveOnClose(HANDLE file, bool remove) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = remove;
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
}

// `rightsOf`: the file whose rights the new one takes, if not the old one's.
std::optional<TWriteFailure> WriteThroughTemporary(const std::wstring& target, const TTarget& found,
                                                   std::string_view bytes,
                                                   const std::wstring* rightsOf) {
  HANDLE file = INVALID_HANDLE_VALUE;
  std::wstring temporary;
  for (unsigned attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = TemporaryNameBeside(target);
    file = CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) {
      const DWORD code = GetLastError();
      // A folder of someone else's, with a file the user may write.
      if (found.Exists && ReplaceRefused(code)) return WriteInPlace(target, bytes);
      return SystemFailure(code);
    }
  }
  if (file == INVALID_HANDLE_VALUE)
    return TWriteFailure{"no temporary file could be made", ffNoTemporaryFile};
  const bool marked = RemoveOnClose(file, true);

  auto removeTemporary = [&] {
    // Marked for removal, it goes with its handle; the name is removed too
    // where the mark did not take.
    CloseHandle(file);
    DeleteFileW(temporary.c_str());
  };
  auto fail = [&](DWORD code) {
    removeTemporary();
    return SystemFailure(code);
  };
  try {
    WriteAll(file, bytes);
  } catch (const TWriteFailed& failed) {
    return fail(failed.Code);
  }
  if (!FlushFileBuffers(file)) return fail(GetLastError());
  if (marked && !RemoveOnClose(file, false)) return fail(GetLastError());
  CloseHandle(file);
  // ReplaceFileW gives the new file the old one's owner and permissions (a
  // new target takes the folder's); the attributes are set here too, as not
  // every implementation of it carries them over.
  constexpr DWORD Kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                         FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  if (found.Exists && (found.Attributes & Kept))
    SetFileAttributesW(temporary.c_str(), found.Attributes & Kept);
  if (rightsOf) TakeRightsOf(*rightsOf, temporary);
  DWORD code = 0;
  if (found.Exists)
    code = Replace(target, temporary);
  else if (!MoveFileExW(temporary.c_str(), target.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    code = GetLastError();
  if (code == 0) {
    // ReplaceFileW has put the old file's security back.
    if (rightsOf && found.Exists) TakeRightsOf(*rightsOf, target);
    return std::nullopt;
  }
  std::optional<TWriteFailure> failure = SystemFailure(code);
  if (found.Exists && ReplaceRefused(code)) failure = CopyInPlace(temporary, target);
  DeleteFileW(temporary.c_str());
  return failure;
}

}  // namespace

std::optional<TWriteFailure> WriteFileAtomicallyWide(const std::wstring& target,
                                                     std::string_view bytes,
                                                     const std::wstring* rightsOf) {
  const std::wstring name = SystemName(target);
  TTarget found;
  if (auto failure = Examine(name, found)) return failure;
  if (found.InPlace) return WriteInPlace(name, bytes);
  if (!rightsOf) return WriteThroughTemporary(name, found, bytes, nullptr);
  const std::wstring model = SystemName(*rightsOf);
  return WriteThroughTemporary(name, found, bytes, &model);
}

std::optional<TWriteFailure> SaveFileUtf8(std::string_view target, std::string_view bytes) {
  return WriteFileAtomicallyWide(WideText(target), bytes);
}

std::optional<TWriteFailure> SaveCopyUtf8(std::string_view target, std::string_view bytes,
                                          std::string_view original) {
  const std::wstring model = WideText(original);
  return WriteFileAtomicallyWide(WideText(target), bytes, &model);
}

std::optional<TWriteFailure> CheckWritableUtf8(std::string_view target) {
  TTarget found;
  return Examine(SystemName(WideText(target)), found);
}

}  // namespace weektimer
