// Errors of the weektimer command: the message (without the "weektimer: "
// prefix) and the exit status it ends with.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace weektimer {

enum TExitStatus { esDone = 0, esFileError = 1, esUsageError = 2 };

class TCliError : public std::runtime_error {
 public:
  TCliError(TExitStatus status, const std::string& message)
      : std::runtime_error(message), Status(status) {}
  TExitStatus Status;
};

// How much of a value of the user's a message repeats.
constexpr std::size_t MaxQuotedCharacters = 40;

// `text` as a message repeats it: its first 40 characters and "…" when it is
// longer, so that a huge bad value does not come back whole. Counted in UTF-8
// characters, never cut inside one; a byte that starts no character shows as
// U+FFFD, so that the message is UTF-8 throughout.
std::string Shortened(std::string_view text);

// The same in single quotes: "'07.30'".
std::string Quoted(std::string_view text);

// `message`, from the command-line parser, with each long argument of the
// command line (or the value of a long "--name=value") that it repeats cut
// as Shortened cuts it.
std::string ArgumentsShortened(std::string message, const std::vector<std::string_view>& arguments);

}  // namespace weektimer
