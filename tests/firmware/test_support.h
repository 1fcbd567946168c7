// The fixture files of the firmware tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/files.h"

namespace weektimer::test {

// A fixture file of this folder.
std::filesystem::path Fixture(const std::string& name);

// The bytes of a fixture file.
std::string FixtureBytes(const std::string& name);

// A firmware fixture of this folder or a seed of the fuzzer's corpus, with
// the name its expected files go by: "firmware-lf_16.hex", "corpus-empty".
struct TNamedInput {
  std::filesystem::path Path;
  std::string Key;
  bool IsSeed = false;
};

// Every regular file of this folder and of the fuzzer's corpus, by name;
// the caller picks the fixtures it wants.
std::vector<TNamedInput> FixturesAndSeeds();

// The example settings of the transcripts' patch run, as options.
extern const std::vector<std::string> ExampleSettings;

// The file the transcript of `key` ("firmware-lf_16.hex") shows patch
// writing with ExampleSettings.
std::string PatchedWithExampleSettings(const std::string& key);

}  // namespace weektimer::test
