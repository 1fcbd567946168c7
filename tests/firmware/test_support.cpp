#include "tests/firmware/test_support.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace weektimer::test {

std::filesystem::path Fixture(const std::string& name) {
  return std::filesystem::path(WEEKTIMER_FIRMWARE_FIXTURES) / name;
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

TScratchFolder::TScratchFolder() {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    path_ = std::filesystem::temp_directory_path() /
            ("weektimer-test-" + std::to_string(random()) + std::to_string(attempt));
    if (std::filesystem::create_directory(path_)) return;
  }
  throw std::runtime_error("no scratch folder could be made");
}

TScratchFolder::~TScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

#ifndef _WIN32

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

TCommandResult RunCommand(const std::string& command) {
  TScratchFolder folder;
  const auto out = folder / "out";
  const auto err = folder / "err";
  const int raw = std::system((command + " >" + Quoted(out) + " 2>" + Quoted(err)).c_str());
  TCommandResult result;
  result.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.Out = ReadBytes(out);
  result.Err = ReadBytes(err);
  return result;
}

bool ProgramInstalled(const std::string& program) {
  return std::system(("command -v " + Quoted(program) + " >/dev/null 2>&1").c_str()) == 0;
}

#endif

}  // namespace weektimer::test
