// Errors of the weektimer command: the message (without the "weektimer: "
// prefix) and the exit status it ends with.
#pragma once

#include <stdexcept>
#include <string>

namespace weektimer {

enum TExitStatus { esDone = 0, esFileError = 1, esUsageError = 2 };

class TCliError : public std::runtime_error {
 public:
  TCliError(TExitStatus status, const std::string& message)
      : std::runtime_error(message), Status(status) {}
  TExitStatus Status;
};

}  // namespace weektimer
