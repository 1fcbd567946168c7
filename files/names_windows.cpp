// Texts and file names between the program's UTF-8 and Windows' UTF-16.
#include <windows.h>

#include "files/windows_names.h"

namespace weektimer {

// The API is called twice: with no buffer to measure, then to fill. Empty input returns first
// because the API fails on a zero length, which a strict caller would get as invalid text.
std::optional<std::wstring> WideTextOf(std::string_view bytes, unsigned codePage, bool strict) {
  if (bytes.empty()) return std::wstring();
  const int size = static_cast<int>(bytes.size());
  const DWORD flags = strict ? MB_ERR_INVALID_CHARS : 0;
  const int length = MultiByteToWideChar(codePage, flags, bytes.data(), size, nullptr, 0);
  if (length <= 0) return strict ? std::nullopt : std::optional(std::wstring());
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, flags, bytes.data(), size, wide.data(), length);
  return wide;
}

// Dereferencing needs no check: without `strict`, a failed conversion gives an empty string, not
// an empty optional.
std::wstring WideText(std::string_view utf8) { return *WideTextOf(utf8, CP_UTF8, false); }

std::string Utf8Text(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

// With MAX_PATH at 260, a path of 243 characters is returned as it is, and one of 244 is the first
// to be expanded.
std::wstring SystemName(const std::wstring& path) {
  // The temporary file's name may be longer than the target's by 15.
  if (path.size() + 16 < MAX_PATH || path.starts_with(L"\\\\?\\") || path.starts_with(L"\\\\.\\"))
    return path;
  // The prefixed form is taken literally, so relative parts, "." and forward slashes must be
  // resolved first. Called without a buffer, the function returns the size needed, terminator
  // included.
  std::wstring full(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), L'\0');
  const DWORD length =
      GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  // On success the length leaves out the terminator and so is below the buffer size; 0 or anything
  // larger is a failure.
  if (length == 0 || length >= full.size()) return path;
  full.resize(length);
  // "\\server\share\..." is "\\?\UNC\server\share\...".
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

// Wine's ntdll exports a function that Windows' own lacks. The lookup runs once and its answer is
// kept.
bool UnderWine() {
  static const bool wine = [] {
    const HMODULE system = GetModuleHandleW(L"ntdll.dll");
    return system && GetProcAddress(system, "wine_get_version");
  }();
  return wine;
}

}  // namespace weektimer
