// The fixture files of the firmware tests.
#pragma once

#include <filesystem>
#include <string>

#include "tests/support/files.h"

namespace weektimer::test {

// A fixture file of this folder.
std::filesystem::path Fixture(const std::string& name);

// The bytes of a fixture file.
std::string FixtureBytes(const std::string& name);

}  // namespace weektimer::test
