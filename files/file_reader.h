// Reading a whole file, and removing one, by a UTF-8 name: what the window
// needs beside the atomic writer to open a firmware file and keep its old
// version. On Windows on the system's UTF-16 names, with no std::filesystem,
// for the same reason as SaveFileUtf8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "files/file_writer.h"

namespace weektimer {

struct TFileRead {
  std::optional<std::string> Bytes;  // the content; nothing on failure
  std::string Reason;                // the system's words for the failure
  bool Missing = false;              // the failure was that no such file exists
  TFileFault Fault = ffOther;        // for messages in other words
};

TFileRead ReadFileUtf8(std::string_view path);

#ifdef _WIN32
// Opens a file to read as a C runtime descriptor (for _read), shared with
// other programs as ReadFileUtf8 shares it; -1, with the system's words in
// `reason`, when it cannot be opened.
int OpenSharedToReadUtf8(std::string_view path, std::string& reason);
#endif

// Removes the file; the reason when that failed.
std::optional<std::string> RemoveFileUtf8(std::string_view path);

}  // namespace weektimer
