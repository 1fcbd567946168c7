// Texts and file names on Windows: the program's UTF-8 as the system's
// UTF-16 and back, for the writer and the reader, the window and the
// console alike; names_windows.cpp has them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace weektimer {

// `bytes` in Windows code page `codePage` as UTF-16. What is not valid in
// it gives nothing when `strict`, else U+FFFD in its place.
std::optional<std::wstring> WideTextOf(std::string_view bytes, unsigned codePage, bool strict);

// A UTF-8 text or name as UTF-16, and back.
std::wstring WideText(std::string_view utf8);
std::string Utf8Text(std::wstring_view wide);

// The name to open: a path too long for the system's usual limit (with room
// for a temporary file's name beside it) in its "\\?\" form, which has none;
// any other as it is.
std::wstring SystemName(const std::wstring& path);

// Whether wine runs the program rather than Windows: where wine falls short
// of Windows (its file dialog's buffer, the rights it can store), the
// program does what wine can.
bool UnderWine();

}  // namespace weektimer
