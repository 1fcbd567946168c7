// Files and scratch folders for tests, on every platform.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace weektimer::testing {

// A fresh empty folder, removed with everything in it at the end of its life.
class TScratchFolder {
 public:
  TScratchFolder();
  ~TScratchFolder();
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  // The names in the folder, sorted.
  std::vector<std::string> Names() const;

 private:
  std::filesystem::path path_;
};

// The names in `folder`, sorted.
std::vector<std::string> NamesIn(const std::filesystem::path& folder);

// Content long enough that its write is still running when another process
// or thread sees the writer's temporary file.
const std::string& LongContent();

// Waits until `folder` holds at least `count` names (a writer's temporary
// file beside its target): false when they did not come within a minute.
bool AwaitNames(const std::filesystem::path& folder, std::size_t count);

std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace weektimer::testing
