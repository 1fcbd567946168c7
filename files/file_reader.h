// Reading a file the user names, within the limits of what it may hold, and
// removing one, by a UTF-8 name: what the command line and the window need
// beside the atomic writer. On Windows on the system's UTF-16 names, with no
// std::filesystem, for the same reason as SaveFileUtf8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "files/file_writer.h"

namespace weektimer {

// What a file may hold, so that a hostile one is refused early instead of
// being read until memory runs out.
struct TReadLimits {
  // More is refused (ffTooLarge): a file before it is read, what has no size
  // (a pipe, a device) as soon as it passes this.
  std::size_t MaxSize = std::numeric_limits<std::size_t>::max();
  // Reading what has no size stops after the piece of 64 KiB that holds a
  // line longer than this (its line end not counted), so that an endless
  // line stops it at once. The text then holds that line, or ends inside
  // it, so a caller that sets this must refuse such a line, as the HEX
  // reader does.
  std::size_t MaxLineLength = std::numeric_limits<std::size_t>::max();
};

struct TFileRead {
  std::optional<std::string> Bytes = {};  // the content; nothing on failure
  std::string Reason = {};                // the system's words for the failure
  bool Missing = false;                   // the failure was that no such file exists
  TFileFault Fault = ffOther;             // for messages in other words
  bool Unreadable = false;                // it was opened, but reading it failed
  // For ffTooLarge: the size of a file refused before it was read; nothing
  // for one that passed the limit while it was read.
  std::optional<std::uint64_t> Size = {};
};

// The whole of the file within `limits`.
TFileRead ReadFileUtf8(std::string_view path, const TReadLimits& limits = {});

// The whole of standard input within `limits`, as bytes (no newline
// translation), read as what has no size.
TFileRead ReadStandardInput(const TReadLimits& limits = {});

#ifdef _WIN32
// Opens a file to read as a C runtime descriptor (for _read), shared with
// other programs; -1, with the failure in `failed`, when it cannot be opened.
int OpenSharedToReadUtf8(std::string_view path, TFileRead& failed);
#endif

// Removes the file; the reason when that failed.
std::optional<std::string> RemoveFileUtf8(std::string_view path);

}  // namespace weektimer
