#include "cli/io.h"

#include <fcntl.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <utility>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "cli/cli_error.h"
#include "cli/messages.h"
#include "files/file_reader.h"
#include "files/file_writer.h"

namespace weektimer {

// Converted as UTF-8 (on Windows the program's manifest makes the command
// line UTF-8): the library would take a plain string on Windows as one
// character per byte.
std::filesystem::path FileName(const std::string& utf8) {
  return std::u8string(utf8.begin(), utf8.end());
}

std::string ReadInput(const std::string& name, const TReadLimits& limits,
                      TTooLargeReason tooLarge) {
  auto read = name == "-" ? ReadStandardInput(limits) : ReadFileUtf8(name, limits);
  if (read.Bytes) return std::move(*read.Bytes);
  std::string reason = read.Reason;
  if (read.Fault == ffTooLarge) reason = tooLarge(read.Size);
  if (read.Unreadable) reason = UnreadableMessage(reason);
  throw TCliError(esFileError, InputName(name) + ": " + reason);
}

void WriteOutput(const std::optional<std::string>& output, std::string_view bytes) {
  if (output && *output != "-") {
    if (auto error = WriteFileAtomically(FileName(*output), bytes))
      throw TCliError(esFileError, FileErrorMessage(*error));
    return;
  }
#ifdef _WIN32
  // Through the stream, which hands a console its text as UTF-16.
  _setmode(_fileno(stdout), _O_BINARY);
  std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  std::cout.flush();
  if (!std::cout) throw TCliError(esFileError, StandardOutputMessage(std::nullopt));
#else
  // Straight to the descriptor, as a file is written, with no stream's
  // buffer or look at the terminal in between.
  if (const auto reason = WriteToDescriptor(STDOUT_FILENO, bytes))
    throw TCliError(esFileError, StandardOutputMessage(*reason));
#endif
}

}  // namespace weektimer
