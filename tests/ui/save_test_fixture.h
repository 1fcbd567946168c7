// The window on the fake toolkit with a scratch folder whose name is not
// ASCII, for the save tests.
#pragma once

#include <filesystem>
#include <string>

#include "tests/support/files.h"
#include "tests/ui/fake_window_fixture.h"

namespace weektimer::testing {

// A path as the layer's UTF-8 text.
inline std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

class SaveTest : public TFakeWindowTest {
 protected:
  SaveTest() : folder_(scratch_.Path() / u8"Код") { std::filesystem::create_directory(folder_); }

  TScratchFolder scratch_;
  std::filesystem::path folder_;
};

}  // namespace weektimer::testing
