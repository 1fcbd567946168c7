// Reading the command's input files and writing its output.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "code_output/file_writer.h"

namespace weektimer {

// A file name of the command line (UTF-8 on every system) as a path.
std::filesystem::path FileName(const std::string& utf8);

// The name of an input in messages: "standard input" for "-".
std::string InputName(const std::string& name);

// The whole content of a file, or of standard input for "-". Throws
// TCliError (esFileError) naming the file and the system's reason.
std::string ReadInput(const std::string& name);

// Writes `bytes` to `output` atomically, or to standard output when no file is
// given (unchanged bytes, no newline translation). Throws TCliError.
void WriteOutput(const std::optional<std::string>& output, std::string_view bytes);

// The same for output made piece by piece (see WriteFileAtomically).
void WriteOutput(const std::optional<std::string>& output,
                 const std::function<void(const TPieceWriter&)>& produce);

}  // namespace weektimer
