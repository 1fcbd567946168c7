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

#include "tests/ui/backend_driver.h"
#include "tests/ui/key_sequence.h"
#include "tests/ui/recording_toolkit.h"
#include "ui/number_field.h"
#include "ui/win32/win32_toolkit.h"

namespace weektimer::testing {

// Runs the message loop until `done` holds or `milliseconds` have passed;
// whether it holds.
bool PumpUntil(TWin32Toolkit& toolkit, const std::function<bool()>& done, int milliseconds);

// Opens the clipboard for `owner`, waiting a moment where another process
// holds it; whether it opened.
bool OpenClipboardSoon(HWND owner);

// What the clipboard holds as text now.
std::wstring ClipboardText(HWND owner);

// The tests run side by side in one wine and share its clipboard: while one
// of these lives, no other test's text goes onto it.
class TClipboardTurn {
 public:
  TClipboardTurn();
  ~TClipboardTurn();
  TClipboardTurn(const TClipboardTurn&) = delete;
  TClipboardTurn& operator=(const TClipboardTurn&) = delete;

 private:
  HANDLE mutex_;
};

// Sends a key sequence of tests/ui/key_sequence.h to a control: characters
// as WM_CHAR, the other keys as WM_KEYDOWN and WM_KEYUP; "select all" as
// End and Shift+Home, Shift held in the thread's keyboard state.
void TypeKeys(HWND control, std::string_view keys);
// The text, the caret and the selected text of an edit control as it holds them.
TShownField Shown(HWND edit);
// A mouse click on a button or check box.
void Click(HWND button);
// The dialog box (a file dialog, a message box) the thread shows now; null
// for none.
HWND ShownDialog();

// The calculator window on the Windows backend, with its toolkit at hand
// for what only Windows has (the dialog manager's loop, the recorded dialogs).
class TWin32WindowTest : public TBackendWindowTest {
 protected:
  TRecordingToolkit<TWin32Toolkit>& Toolkit() {
    return dynamic_cast<TRecordingToolkit<TWin32Toolkit>&>(driver_->Toolkit());
  }
  static HWND Field(TNumberField& field) { return Win32Handle(field.Field()); }
};

}  // namespace weektimer::testing
