// Helpers of the firmware tests: fixture files, a scratch folder, and running
// a command with its output caught.
#pragma once

#include <filesystem>
#include <string>

namespace weektimer::test {

// A fixture file of this folder.
std::filesystem::path Fixture(const std::string& name);

std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

// A fresh folder, removed with everything in it at the end of the test.
class TScratchFolder {
 public:
  TScratchFolder();
  ~TScratchFolder();
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

#ifndef _WIN32
// Commands through the POSIX shell, for the command-line and peer tests.

struct TCommandResult {
  int Status = -1;
  std::string Out;
  std::string Err;
};

// Runs `command` (a shell command line) with standard output and error caught.
TCommandResult RunCommand(const std::string& command);

// A path or argument quoted for the shell.
std::string Quoted(const std::string& text);

// True when `program` can be run (an absolute path, or found on PATH).
bool ProgramInstalled(const std::string& program);

#endif

}  // namespace weektimer::test
