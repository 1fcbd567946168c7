// The atomic file writer on Windows, on UTF-16 names and the Win32 calls
// alone: no std::filesystem operation or path conversion, so a program that
// writes through WriteFileAtomicallyUtf8 links none of the C++ locales.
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

std::string SystemReason(DWORD code) {
  return std::system_category().message(static_cast<int>(code));
}

std::wstring TemporaryNameBeside(const std::wstring& target, unsigned attempt) {
  static std::mt19937 generator{std::random_device{}()};
  // Everything after the last folder separator (or drive) is the file name.
  const std::size_t nameAt = target.find_last_of(L"\\/:") + 1;  // npos + 1 == 0
  const std::string suffix =
      ".tmp" + std::to_string(generator() % 1000000u) + "-" + std::to_string(attempt);
  return target.substr(0, nameAt) + L"." + target.substr(nameAt) +
         std::wstring(suffix.begin(), suffix.end());
}

// Renaming over anything but a regular file would replace the folder or
// device itself instead of writing to it.
std::optional<std::string> RefusedTarget(const std::wstring& target) {
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return "is a folder";
  HANDLE existing =
      CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (existing == INVALID_HANDLE_VALUE) return std::nullopt;  // missing, or held: the write tells
  const DWORD type = GetFileType(existing);
  CloseHandle(existing);
  if (type != FILE_TYPE_DISK) return "is not a regular file";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> WriteFileAtomicallyWide(const std::wstring& target,
                                                   const TPieceProducer& produce) {
  if (target.empty()) return "no file name given";
  if (auto refused = RefusedTarget(target)) return refused;

  HANDLE file = INVALID_HANDLE_VALUE;
  std::wstring temporary;
  for (unsigned attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = TemporaryNameBeside(target, attempt);
    file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
      return SystemReason(GetLastError());
  }
  if (file == INVALID_HANDLE_VALUE) return "no temporary file could be made";

  auto fail = [&](DWORD code) {
    CloseHandle(file);
    DeleteFileW(temporary.c_str());
    return SystemReason(code);
  };
  auto write = [&](std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      DWORD written = 0;
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
      if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr))
        throw TWriteFailed{GetLastError()};
      done += written;
    }
  };
  try {
    produce(write);
  } catch (const TWriteFailed& failed) {
    return fail(failed.Code);
  } catch (...) {
    CloseHandle(file);
    DeleteFileW(temporary.c_str());
    throw;
  }
  if (!FlushFileBuffers(file)) return fail(GetLastError());
  CloseHandle(file);
  if (!MoveFileExW(temporary.c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD code = GetLastError();
    DeleteFileW(temporary.c_str());
    return SystemReason(code);
  }
  return std::nullopt;
}

std::optional<std::string> WriteFileAtomicallyUtf8(std::string_view target,
                                                   std::string_view bytes) {
  std::wstring wide;
  if (!target.empty()) {
    const int size = static_cast<int>(target.size());
    wide.resize(
        static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, target.data(), size, nullptr, 0)));
    MultiByteToWideChar(CP_UTF8, 0, target.data(), size, wide.data(),
                        static_cast<int>(wide.size()));
  }
  // The same words as TFileError::Message().
  if (auto reason =
          WriteFileAtomicallyWide(wide, [bytes](const TPieceWriter& write) { write(bytes); }))
    return std::string(target) + ": " + *reason;
  return std::nullopt;
}

}  // namespace weektimer
