// Reading a whole file, and removing one, by a UTF-8 name: what the window
// needs beside the atomic writer to open a firmware file and keep its old
// version. On Windows on the system's UTF-16 names, with no std::filesystem,
// for the same reason as SaveFileUtf8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "code_output/file_writer.h"

namespace weektimer {

struct TFileRead {
  std::optional<std::string> Bytes;  // the content; nothing on failure
  std::string Reason;                // the system's words for the failure
  bool Missing = false;              // the failure was that no such file exists
  TFileFault Fault = ffOther;        // for messages in other words
};

TFileRead ReadFileUtf8(std::string_view path);

// Removes the file; the reason when that failed.
std::optional<std::string> RemoveFileUtf8(std::string_view path);

}  // namespace weektimer
