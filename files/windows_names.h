// File names on Windows, as the writer and the reader hand them to the
// system; file_writer_windows.cpp has them.
#pragma once

#include <string>
#include <string_view>

namespace weektimer {

// A UTF-8 name as the system's UTF-16 one.
std::wstring WideName(std::string_view utf8);

// The name to open: a path too long for the system's usual limit (with room
// for a temporary file's name beside it) in its "\\?\" form, which has none;
// any other as it is.
std::wstring SystemName(const std::wstring& path);

}  // namespace weektimer
