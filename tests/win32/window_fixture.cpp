/*
 * Drives Win32 controls from a test and reads back what they hold. Keys and clicks go straight to
 * a control with SendMessageW, so they take effect before the call returns and need no message
 * loop. Only work that arrives through the queue, such as posted messages and timers, needs
 * PumpUntil.
 */
#include "tests/win32/window_fixture.h"

#include <commctrl.h>

#include <algorithm>

#include "tests/ui/key_sequence.h"

namespace weektimer::testing {

// The condition is tested before the clock, so one that already holds succeeds even with zero
// milliseconds, and nothing is pumped.
bool PumpUntil(TWin32Toolkit& toolkit, const std::function<bool()>& done, int milliseconds) {
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
  while (!done()) {
    if (GetTickCount64() >= end) return false;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      // A message the toolkit takes here must not be dispatched a second time.
      if (toolkit.PreTranslate(message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    // Wakes on new input or after 5 ms, so a condition that changes without a message is still
    // noticed, and the deadline too.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  return true;
}

namespace {

void Key(HWND control, WPARAM key) {
  SendMessageW(control, WM_KEYDOWN, key, 1);
  // Bits 30 and 31 mark a key that was down and is now released.
  SendMessageW(control, WM_KEYUP, key, 1 | (3u << 30));
}

// A key pressed while Shift is held, as the thread's keyboard state says.
void ShiftKey(HWND control, WPARAM key) {
  BYTE state[256];
  GetKeyboardState(state);
  const BYTE before = state[VK_SHIFT];
  // The high bit means held down. Sent messages don't change the keyboard state, so it is set by
  // hand and put back afterwards.
  state[VK_SHIFT] |= 0x80;
  SetKeyboardState(state);
  Key(control, key);
  state[VK_SHIFT] = before;
  SetKeyboardState(state);
}

// Puts `text` on the clipboard and has the edit control paste it.
void PasteText(HWND edit, std::string_view text) {
  const std::wstring wide = WideText(text);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
  std::copy(wide.c_str(), wide.c_str() + wide.size() + 1,
            static_cast<wchar_t*>(GlobalLock(memory)));
  GlobalUnlock(memory);
  ASSERT_TRUE(OpenClipboard(edit));
  EmptyClipboard();
  // From here the system owns the memory, so it is not freed.
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
  SendMessageW(edit, WM_PASTE, 0, 0);
}

}  // namespace

void TypeKeys(HWND control, std::string_view sequence) {
  const TKeysAndPaste split = SplitPaste(sequence);
  for (char key : split.Keys) {
    switch (key) {
      case KeyBackspace:
        SendMessageW(control, WM_KEYDOWN, VK_BACK, 1);
        // Sent messages bypass TranslateMessage, so the character has to follow by hand.
        SendMessageW(control, WM_CHAR, VK_BACK, 1);
        SendMessageW(control, WM_KEYUP, VK_BACK, 1 | (3u << 30));
        break;
      case KeyDelete:
        Key(control, VK_DELETE);
        break;
      case KeySelectAll:
        // End, then Shift+Home: wine's edit control knows no Ctrl+A.
        Key(control, VK_END);
        ShiftKey(control, VK_HOME);
        break;
      case KeyHome:
        Key(control, VK_HOME);
        break;
      case KeyEnd:
        Key(control, VK_END);
        break;
      case KeyLeft:
        Key(control, VK_LEFT);
        break;
      case KeyRight:
        Key(control, VK_RIGHT);
        break;
      default:
        // The cast stops sign extension: byte 0xE9 goes as 0xE9, not 0xFFFFFFE9.
        SendMessageW(control, WM_CHAR, static_cast<unsigned char>(key), 1);
        break;
    }
  }
  // The paste comes after all the keys.
  if (split.Pastes) PasteText(control, split.Paste);
}

TShownField Shown(HWND edit) {
  wchar_t text[256]{};
  const auto length = SendMessageW(edit, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const std::wstring_view all(text, static_cast<std::size_t>(length));
  // With characters 1 to 3 of "1234" selected, this gives 3 and "23".
  return {Utf8Text(all), static_cast<int>(end), Utf8Text(all.substr(start, end - start))};
}

void Click(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }

namespace {

BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
  wchar_t className[16]{};
  GetClassNameW(window, className, 16);
  if (IsWindowVisible(window) && std::wstring_view(className) == L"#32770") {
    *reinterpret_cast<HWND*>(found) = window;
    // Ends the enumeration at the first match.
    return FALSE;
  }
  return TRUE;
}

}  // namespace

HWND ShownDialog() {
  HWND dialog = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), &FindDialog, reinterpret_cast<LPARAM>(&dialog));
  return dialog;
}

}  // namespace weektimer::testing
