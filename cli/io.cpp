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

std::string ReadInput(const std::string& name) {
  if (name == "-") {
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    std::ostringstream content;
    content << std::cin.rdbuf();
    if (std::cin.bad()) throw TCliError(esFileError, "standard input: could not be read");
    return content.str();
  }
  // Reading a folder fails only after opening it, and by an exception.
  std::error_code error;
  if (std::filesystem::is_directory(name, error)) throw TCliError(esFileError, name + ": is a folder");
  std::ifstream file(name, std::ios::binary);
  if (!file) throw TCliError(esFileError, name + ": " + std::strerror(errno));
  std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) throw TCliError(esFileError, name + ": could not be read");
  return content;
}

void WriteOutput(const std::optional<std::string>& output, std::string_view bytes) {
  if (output && *output != "-") {
    if (auto error = WriteFileAtomically(*output, bytes))
      throw TCliError(esFileError, error->Message());
    return;
  }
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  std::cout.flush();
  if (!std::cout) throw TCliError(esFileError, "standard output: could not be written");
}

}  // namespace weektimer
