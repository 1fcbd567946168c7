// What the Qt window tests rely on besides the layer's rules
// (tests/ui/toolkit_rules_test.cpp runs those here too).
#include <gtest/gtest-spi.h>

#include "tests/ui/qt/window_fixture.h"

namespace weektimer::testing {
namespace {

void ShowRealMessageBox() {
  TModalGuard guard;
  TQtToolkit toolkit;
  toolkit.ShowMessageBox(nullptr, "text", "title");
}

// A modal window nobody expected fails the test and is closed, so the run
// cannot hang on it.
TEST(ModalGuardTest, FailsAndClosesAnUnexpectedModalWindow) {
  EXPECT_NONFATAL_FAILURE(ShowRealMessageBox(), "unexpected modal window: title");
}

}  // namespace
}  // namespace weektimer::testing
