// The tests every backend of the toolkit layer runs (the fake one, Qt,
// Windows) see it through this driver: its toolkit, with the dialogs
// replaced (TRecordingToolkit), and what a user does to its controls, done
// the way that backend's user does it. Each backend's test program defines
// MakeBackendDriver(); the shared tests (toolkit_rules_test.cpp,
// typing_test.cpp) are compiled into each of them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "tests/ui/key_sequence.h"
#include "ui/main_window.h"
#include "ui/toolkit/toolkit.h"

namespace weektimer::testing {

class TBackendDriver {
 public:
  virtual ~TBackendDriver() = default;

  virtual TToolkit& Toolkit() = 0;
  // Types keys of tests/ui/key_sequence.h as the backend's keyboard sends them.
  virtual void TypeKeys(TEntryField& field, std::string_view keys) = 0;
  // The text, the caret and the selected text as the backend's control holds them.
  virtual TShownField Shown(TEntryField& field) = 0;
  // A mouse click.
  virtual void Click(TCheckBox& box) = 0;
  // Home in the closed list: the user chooses the first entry by key.
  virtual void ChooseFirstByKey(TDropDownList& list) = 0;
  // Runs the message loop until `done` holds or `milliseconds` have passed;
  // whether it holds.
  virtual bool RunLoopUntil(const std::function<bool()>& done, int milliseconds) = 0;
  // Whether Tab moves the focus from `from` to `to`.
  virtual bool TabMoves(TControl& from, TControl& to) = 0;
};

std::unique_ptr<TBackendDriver> MakeBackendDriver();

// The calculator window on the backend, shown, with the dialogs replaced.
class TBackendWindowTest : public ::testing::Test {
 protected:
  TBackendWindowTest()
      : driver_(MakeBackendDriver()), window_(std::make_unique<TMainWindow>(driver_->Toolkit())) {
    window_->Show();
  }
  // Runs the loop until the start-up timers made their eight interval passes.
  void StartUp() {
    ASSERT_TRUE(driver_->RunLoopUntil(
        [this] { return window_->PassCounts().FromIntervals >= IntervalCount; }, 5000));
  }

  std::unique_ptr<TBackendDriver> driver_;
  std::unique_ptr<TMainWindow> window_;
};

}  // namespace weektimer::testing
