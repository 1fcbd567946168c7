// The atomic file writer on Windows, on UTF-16 names and the Win32 calls
// alone: no std::filesystem operation or path conversion, so a program that
// writes through SaveFileUtf8 links none of the C++ locales.
#include <windows.h>

#include <algorithm>
#include <random>
#include <system_error>

#include "code_output/file_writer.h"

namespace weektimer {

namespace {

// A write that failed, with the system's error code; it ends the producer.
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
      return ffNoSuchFolder;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
      return ffNameTooLong;
    case ERROR_WRITE_PROTECT:
      return ffReadOnlyFileSystem;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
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

// A name of 15 characters, whatever the length of the target's: a long
// target name must not push it past the file system's limit.
std::wstring TemporaryNameBeside(const std::wstring& target) {
  static std::mt19937 generator{std::random_device{}()};
  static constexpr wchar_t Letters[] = L"0123456789abcdefghijklmnopqrstuvwxyz";
  // Everything after the last folder separator (or drive) is the file name.
  const std::size_t nameAt = target.find_last_of(L"\\/:") + 1;  // npos + 1 == 0
  std::wstring name = target.substr(0, nameAt) + L".wt";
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

// Hands the producer a writer onto `file`: nothing when every piece was
// written, else the code of the write that failed. Any other exception goes
// on after `cleanUp`.
template <class TCleanUp>
std::optional<DWORD> Produce(HANDLE file, const TPieceProducer& produce, TCleanUp cleanUp) {
  try {
    produce([file](std::string_view bytes) { WriteAll(file, bytes); });
  } catch (const TWriteFailed& failed) {
    return failed.Code;
  } catch (...) {
    cleanUp();
    throw;
  }
  return std::nullopt;
}

bool Rewind(HANDLE file) {
  LARGE_INTEGER start{};
  return SetFilePointerEx(file, start, nullptr, FILE_BEGIN);
}

// Writes the file itself, keeping its links, attributes and security. The
// old bytes are read first and written back when any step fails.
std::optional<TWriteFailure> WriteInPlace(const std::wstring& target,
                                          const TPieceProducer& produce) {
  HANDLE file = CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return SystemFailure(GetLastError());
  std::string old;
  char buffer[65536];
  for (DWORD got = 0;; old.append(buffer, got)) {
    if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
      const DWORD code = GetLastError();
      CloseHandle(file);
      return SystemFailure(code);
    }
    if (got == 0) break;
  }
  auto writeBack = [&] {
    bool back = Rewind(file);
    try {
      if (back) WriteAll(file, old);
    } catch (const TWriteFailed&) {
      back = false;
    }
    back = back && SetEndOfFile(file) && FlushFileBuffers(file);
    CloseHandle(file);
    return back;
  };
  auto fail = [&](DWORD code) {
    TWriteFailure failure = SystemFailure(code);
    failure.OldContent = writeBack() ? ocWrittenBack : ocLost;
    return failure;
  };
  if (!Rewind(file)) {
    const DWORD code = GetLastError();
    CloseHandle(file);
    return SystemFailure(code);
  }
  if (const auto code = Produce(file, produce, writeBack)) return fail(*code);
  if (!SetEndOfFile(file) || !FlushFileBuffers(file)) return fail(GetLastError());
  CloseHandle(file);
  return std::nullopt;
}

// What an existing target allows: nothing (a failure), a write in place
// (true) or a replacement (false).
struct TExisting {
  std::optional<TWriteFailure> Refused;
  bool InPlace = false;
};

TExisting Examine(const std::wstring& target, DWORD attributes) {
  // Renaming over anything but a regular file would replace the folder or
  // device itself instead of writing to it.
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return {TWriteFailure{"is a folder", ffIsFolder}};
  // The user protected it (a replacement would not ask the file).
  if (attributes & FILE_ATTRIBUTE_READONLY)
    return {TWriteFailure{"the file is read-only", ffReadOnly}};
  HANDLE existing = CreateFileW(target.c_str(), GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (existing == INVALID_HANDLE_VALUE) return {SystemFailure(GetLastError())};
  TExisting result;
  BY_HANDLE_FILE_INFORMATION information{};
  if (GetFileType(existing) != FILE_TYPE_DISK)
    result.Refused = TWriteFailure{"is not a regular file", ffNotRegularFile};
  // A new file would split the links: the others would keep the old bytes.
  else if (GetFileInformationByHandle(existing, &information))
    result.InPlace = information.nNumberOfLinks > 1;
  CloseHandle(existing);
  return result;
}

}  // namespace

std::optional<TWriteFailure> WriteFileAtomicallyWide(const std::wstring& target,
                                                     const TPieceProducer& produce) {
  if (target.empty()) return TWriteFailure{"no file name given", ffNoName};
  const DWORD attributes = GetFileAttributesW(target.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists) {
    const TExisting existing = Examine(target, attributes);
    if (existing.Refused) return existing.Refused;
    if (existing.InPlace) return WriteInPlace(target, produce);
  }

  HANDLE file = INVALID_HANDLE_VALUE;
  std::wstring temporary;
  for (unsigned attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = TemporaryNameBeside(target);
    file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) {
      const DWORD code = GetLastError();
      // A folder of someone else's, with a file the user may write.
      if (exists && code == ERROR_ACCESS_DENIED) return WriteInPlace(target, produce);
      return SystemFailure(code);
    }
  }
  if (file == INVALID_HANDLE_VALUE) return TWriteFailure{"no temporary file could be made"};

  auto fail = [&](DWORD code) {
    CloseHandle(file);
    DeleteFileW(temporary.c_str());
    return SystemFailure(code);
  };
  const auto failed = Produce(file, produce, [&] {
    CloseHandle(file);
    DeleteFileW(temporary.c_str());
  });
  if (failed) return fail(*failed);
  if (!FlushFileBuffers(file)) return fail(GetLastError());
  CloseHandle(file);
  // ReplaceFileW gives the new file the old one's owner and permissions (a
  // new target takes the folder's); the attributes are set here too, as not
  // every implementation of it carries them over.
  constexpr DWORD Kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                         FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  if (exists && (attributes & Kept)) SetFileAttributesW(temporary.c_str(), attributes & Kept);
  const bool moved = exists ? ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                                           REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                            : MoveFileExW(temporary.c_str(), target.c_str(),
                                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!moved) {
    const DWORD code = GetLastError();
    DeleteFileW(temporary.c_str());
    return SystemFailure(code);
  }
  return std::nullopt;
}

std::optional<TWriteFailure> SaveFileUtf8(std::string_view target, const TPieceProducer& produce) {
  std::wstring wide;
  if (!target.empty()) {
    const int size = static_cast<int>(target.size());
    wide.resize(
        static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, target.data(), size, nullptr, 0)));
    MultiByteToWideChar(CP_UTF8, 0, target.data(), size, wide.data(),
                        static_cast<int>(wide.size()));
  }
  return WriteFileAtomicallyWide(wide, produce);
}

}  // namespace weektimer
