// The Win32 controls behind the layer's controls, driven the way a user
// drives them: keys go to the fields as the messages a keyboard sends, boxes
// and buttons get clicked, and what the controls hold is read back from them.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "ui/win32/win32_toolkit.h"

namespace weektimer::testing {

// Runs the message loop until `done` holds or `milliseconds` have passed;
// whether it holds.
bool PumpUntil(TWin32Toolkit& toolkit, const std::function<bool()>& done, int milliseconds);

// Sends a key sequence of tests/ui/key_sequence.h to a control: characters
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

}  // namespace weektimer::testing
