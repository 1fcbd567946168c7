// Reading the command's input files and writing its output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "files/file_writer.h"

namespace weektimer {

// A file name of the command line (UTF-8 on every system) as a path.
std::filesystem::path FileName(const std::string& utf8);

// The name of an input in messages: "standard input" for "-".
std::string InputName(const std::string& name);
// The name of an output in messages: "standard output" for "-".
std::string OutputName(const std::string& name);

// What an input may hold, so that a hostile one is refused early instead of
// being read until memory runs out.
struct TInputLimits {
  // More is refused: a file before it is read, a stream as soon as it passes
  // this. The message is "NAME: " and TooLarge.
  std::size_t MaxSize = std::numeric_limits<std::size_t>::max();
  std::string TooLarge = {};
  // Reading an input without a size (a pipe, a device) stops after the
  // piece of 64 KiB that holds a line longer than this (its line end not
  // counted), so an endless line stops it at once. The text then holds that
  // line, or ends inside it, so a caller that sets this must refuse such a
  // line, as the HEX reader does.
  std::size_t MaxLineLength = std::numeric_limits<std::size_t>::max();
};

// A file, or standard input for "-", read a piece at a time.
class TInputStream {
 public:
  // Throws TCliError (esFileError) naming the file and the reason.
  explicit TInputStream(const std::string& name);
  ~TInputStream();
  TInputStream(const TInputStream&) = delete;
  TInputStream& operator=(const TInputStream&) = delete;

  // Up to `size` bytes into `buffer`, 0 at the end. Throws TCliError.
  std::size_t ReadSome(char* buffer, std::size_t size);
  // The size of a file; nothing for what has none (a device, a pipe).
  std::optional<std::uint64_t> Size() const;

 private:
  struct TState;
  std::unique_ptr<TState> state_;
};

// The whole content of a file, or of standard input for "-", within
// `limits`. Throws TCliError (esFileError) naming the file and the reason.
std::string ReadInput(const std::string& name, const TInputLimits& limits = {});

// Writes `bytes` to `output` atomically, or to standard output when no file is
// given or it is "-" (unchanged bytes, no newline translation). Throws TCliError.
void WriteOutput(const std::optional<std::string>& output, std::string_view bytes);

}  // namespace weektimer
