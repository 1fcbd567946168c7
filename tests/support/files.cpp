/*
 * Gives tests throwaway folders, whole-file reads and writes in raw bytes, and a way to wait for
 * another writer's files to appear. A scratch folder exists from its object's constructor to its
 * destructor, and the free functions work on any path. Failures to make a folder or write a file
 * are reported to the running test without throwing.
 */
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>
#include <thread>

namespace weektimer::testing {

TScratchFolder::TScratchFolder() {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    path_ = std::filesystem::temp_directory_path() / ("weektimer-test-" + std::to_string(random()));
    std::error_code error;
    // False also when the folder already exists, so a name taken by another run leads to a new
    // draw and not to a shared folder.
    if (std::filesystem::create_directory(path_, error)) return;
  }
  ADD_FAILURE() << "no scratch folder could be made in " << std::filesystem::temp_directory_path();
}

TScratchFolder::~TScratchFolder() {
  // With an error code remove_all does not throw on a file system error, which would end the
  // program from a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TScratchFolder::Names() const { return NamesIn(path_); }

std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // The directory iterator gives names in no set order.
  std::sort(names.begin(), names.end());
  return names;
}

const std::string& LongContent() {
  static const std::string content(std::size_t{64} << 20, 'x');
  return content;
}

bool AwaitNames(const std::filesystem::path& folder, std::size_t count) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < end) {
    std::error_code error;
    std::size_t names = 0;
    // A folder that is missing or changes during the walk ends this count only; the outer loop
    // then counts afresh.
    for (auto entry = std::filesystem::directory_iterator(folder, error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error))
      ++names;
    if (names >= count) return true;
    std::this_thread::yield();
  }
  return false;
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) ADD_FAILURE() << "could not write " << path;
}

}  // namespace weektimer::testing
