#include "cli/io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "cli/cli_error.h"
#include "code_output/file_writer.h"

namespace weektimer {

// Converted as UTF-8 (on Windows the program's manifest makes the command
// line UTF-8): the library would take a plain string on Windows as one
// character per byte.
std::filesystem::path FileName(const std::string& utf8) {
  return std::u8string(utf8.begin(), utf8.end());
}

std::string InputName(const std::string& name) { return name == "-" ? "standard input" : name; }

std::string ReadInput(const std::string& name) {
  if (name == "-") {
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    std::ostringstream content;
    content << std::cin.rdbuf();
    if (std::cin.bad()) throw TCliError(esFileError, InputName(name) + ": could not be read");
    return content.str();
  }
  std::error_code error;
  // A folder opens like a file here, and its read throws from inside the
  // stream instead of failing.
  if (std::filesystem::is_directory(FileName(name), error))
    throw TCliError(esFileError, name + ": is a folder");
  std::ifstream file(FileName(name), std::ios::binary);
  if (!file) throw TCliError(esFileError, name + ": " + std::strerror(errno));
  std::string content;
  try {
    // Read in one piece at the size the file has, so that a large firmware
    // file is held once, not in a string that doubled as it grew; a file
    // that grows meanwhile is read on to its end.
    const auto size = std::filesystem::file_size(FileName(name), error);
    if (!error && size > 0) {
      content.resize(static_cast<std::size_t>(size));
      file.read(content.data(), static_cast<std::streamsize>(size));
      content.resize(static_cast<std::size_t>(file.gcount()));
    }
    if (!file.bad() && !file.eof())
      content.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {
    throw TCliError(esFileError, name + ": could not be read");
  }
  if (file.bad()) throw TCliError(esFileError, name + ": could not be read");
  return content;
}

void WriteOutput(const std::optional<std::string>& output, std::string_view bytes) {
  WriteOutput(output, [bytes](const TPieceWriter& write) { write(bytes); });
}

void WriteOutput(const std::optional<std::string>& output,
                 const std::function<void(const TPieceWriter&)>& produce) {
  if (output && *output != "-") {
    if (auto error = WriteFileAtomically(FileName(*output), produce))
      throw TCliError(esFileError, error->Message());
    return;
  }
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  produce([](std::string_view bytes) {
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  });
  std::cout.flush();
  if (!std::cout) throw TCliError(esFileError, "standard output: could not be written");
}

}  // namespace weektimer
