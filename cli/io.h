// Reading the command's input files and writing its output.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "files/file_reader.h"

namespace weektimer {

// A file name of the command line (UTF-8 on every system) as a path.
std::filesystem::path FileName(const std::string& utf8);

// The command's words for an input past its size limit: given the size of a
// file refused before it was read, nothing for one that passed the limit
// while it was read.
using TTooLargeReason = std::string (*)(std::optional<std::uint64_t> size);

// The whole content of a file, or of standard input for "-", within
// `limits`. Throws TCliError (esFileError) naming the file and the reason,
// "NAME: " and `tooLarge` for one past the size limit.
std::string ReadInput(const std::string& name, const TReadLimits& limits, TTooLargeReason tooLarge);

// Writes `bytes` to `output` atomically, or to standard output when no file is
// given or it is "-" (unchanged bytes, no newline translation). Throws TCliError.
void WriteOutput(const std::optional<std::string>& output, std::string_view bytes);

}  // namespace weektimer
