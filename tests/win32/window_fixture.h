// The calculator window on the real Win32 controls, driven the way a user
// drives it: keys go to the fields as the messages a keyboard sends, boxes
// and buttons get clicked, and what the controls hold is read back from them.
// The save dialog is replaced by an answer the test chose, message boxes
// are recorded, and the timers run from a message loop the test pumps.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/ui/recording_toolkit.h"
#include "tests/ui/typing_cases.h"
#include "ui/main_window.h"
#include "ui/win32/win32_toolkit.h"

namespace weektimer::testing {

using TTestToolkit = TRecordingToolkit<TWin32Toolkit>;

// Runs the message loop until `done` holds or `milliseconds` have passed;
// whether it holds.
bool PumpUntil(TWin32Toolkit& toolkit, const std::function<bool()>& done, int milliseconds);

// Sends a key sequence of tests/ui/typing_cases.h to a control: characters
// as WM_CHAR, the other keys as WM_KEYDOWN and WM_KEYUP; "select all" as
// End and Shift+Home, Shift held in the thread's keyboard state.
void TypeKeys(HWND control, std::string_view keys);
// The text and the caret of an edit control as it holds them.
std::pair<std::string, int> Shown(HWND edit);
// A mouse click on a button or check box.
void Click(HWND button);
// The dialog box (a file dialog, a message box) the thread shows now; null
// for none.
HWND ShownDialog();

class TWindowTest : public ::testing::Test {
 protected:
  TWindowTest();
  // Runs the loop until the start-up timers made their eight interval passes.
  void StartUp();
  HWND Field(TNumberField& field) { return Win32Handle(field.Field()); }

  TTestToolkit toolkit_;
  std::unique_ptr<TMainWindow> window_;
};

}  // namespace weektimer::testing
