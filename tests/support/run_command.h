// Running a program the way a user's shell would, for tests: arguments,
// standard input, working folder, and optionally a file-size limit that makes
// every file write beyond it fail as on a full disk.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/files.h"

namespace weektimer::testing {

struct TCommandRun {
  std::vector<std::string> Args = {};        // without the program itself
  std::string Input = {};                    // fed to standard input, which then closes
  std::filesystem::path WorkingFolder = {};  // empty: the test's own
  // RLIMIT_FSIZE in bytes. SIGXFSZ keeps its default action, which ends a
  // program that writes past the limit unless it ignores the signal itself.
  std::optional<unsigned long> FileSizeLimit = {};
  // RLIMIT_AS in bytes: a ceiling on all the memory the program maps. Not
  // under the address sanitizer, whose shadow memory alone passes any.
  std::optional<unsigned long> MemoryLimit = {};
  // Standard input read from this file (after the change of folder), such as
  // /dev/zero or a folder, instead of Input.
  std::optional<std::filesystem::path> InputFile = {};
  // Standard input closed: no descriptor 0 at all.
  bool NoInput = false;
  // Standard output written to this file, such as /dev/full, instead of
  // being collected.
  std::optional<std::filesystem::path> OutputFile = {};
};

// Whether this build runs under the address sanitizer (then MemoryLimit
// cannot be used).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitizerBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool AddressSanitizerBuild = true;
#else
constexpr bool AddressSanitizerBuild = false;
#endif
#else
constexpr bool AddressSanitizerBuild = false;
#endif
// Why a test with a MemoryLimit skips in such a build.
constexpr const char* NoMemoryLimitUnderAddressSanitizer =
    "no memory ceiling under the address sanitizer, whose shadow memory alone passes any; the "
    "dev preset runs this case";

struct TCommandResult {
  std::string Out;
  std::string Err;
  int ExitStatus = -1;  // -1 when the program ended by a signal
  int Signal = 0;
};

// Runs `program` (a path) with the test's own environment, so that sanitizer
// options reach the child too. Fails the test (and returns an empty result)
// when the program cannot be started.
TCommandResult RunCommand(const std::filesystem::path& program, const TCommandRun& run);

// The full path of `name` found on PATH, or nothing.
std::optional<std::filesystem::path> FindOnPath(const std::string& name);

// Debian's python3 when it has python3-intelhex (the python3 first on PATH
// may be another one, without it), or nothing.
std::optional<std::filesystem::path> PythonWithIntelHex();

}  // namespace weektimer::testing
