// The window-toolkit layer on the plain Win32 API (user32, gdi32, comctl32,
// comdlg32, and shell32 for files dropped onto the window).
//
// Every control object owns its window; a parent's children are destroyed
// with it, and a control whose window went first only forgets its handle.
// Notifications arrive as WM_COMMAND at the control's parent (the window or
// a group box), which hands them to the control object at once: they are
// sent, never posted, so they run inside the write that caused them.
//
// The layout is given in pixels of a 96 DPI screen; the backend scales
// positions, sizes and fonts to the DPI of the screen the window starts on,
// and again to that of a screen it is dragged to (WM_DPICHANGED), and
// reports the screen size in the same 96 DPI pixels, so the window is
// centred at any DPI. Where the window would not fit the screen's work area
// at its DPI, all of it is laid out at the largest DPI at which it does, in
// the middle of the work area. The window's outer size is its client area
// plus the frame this system draws, so a tall caption takes no room from
// the controls. At 96 DPI every figure stands as given.
//
// The window's keyboard is the dialog manager's (PreTranslate).
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

#include "files/windows_names.h"
#include "ui/toolkit/toolkit.h"

namespace weektimer {

class TWin32Toolkit : public TToolkit {
 public:
  TWin32Toolkit();
  ~TWin32Toolkit() override;
  TWin32Toolkit(const TWin32Toolkit&) = delete;
  TWin32Toolkit& operator=(const TWin32Toolkit&) = delete;

  std::unique_ptr<TWindow> CreateMainWindow(const TWindowSettings& settings) override;
  std::unique_ptr<TGroupBox> CreateGroupBox(TContainer& parent,
                                            const TGroupBoxSettings& settings) override;
  std::unique_ptr<TLabel> CreateLabel(TContainer& parent, const TLabelSettings& settings) override;
  std::unique_ptr<TEntryField> CreateEntryField(TContainer& parent,
                                                const TEntryFieldSettings& settings) override;
  std::unique_ptr<TCheckBox> CreateCheckBox(TContainer& parent,
                                            const TCheckBoxSettings& settings) override;
  std::unique_ptr<TDropDownList> CreateDropDownList(TContainer& parent,
                                                    const TDropDownListSettings& settings) override;
  std::unique_ptr<TPicture> CreatePicture(TContainer& parent,
                                          const TPictureSettings& settings) override;
  std::unique_ptr<TPushButton> CreatePushButton(TContainer& parent,
                                                const TPushButtonSettings& settings) override;
  std::unique_ptr<TOneShotTimer> CreateOneShotTimer(int milliseconds,
                                                    std::function<void()> onFired) override;

  std::optional<std::string> ShowSaveDialog(TWindow& owner,
                                            const TSaveDialogSettings& settings) override;
  std::optional<std::string> ShowOpenDialog(TWindow& owner,
                                            const TOpenDialogSettings& settings) override;
  void ShowMessageBox(TWindow* owner, std::string_view text, std::string_view title) override;
  void ShowMessage(TWindow* owner, std::string_view text, std::string_view title,
                   TMessageKind kind) override;
  bool AskYesNo(TWindow& owner, std::string_view text, std::string_view title) override;
  bool AskYesNoDefaultNo(TWindow& owner, std::string_view text, std::string_view title) override;

  TSize PrimaryScreenSize() override;
  int RunMessageLoop() override;

  // Hands a message of the window to the dialog manager, which handles its
  // keyboard (Tab, Shift+Tab, arrow keys in groups, Enter on a button) and
  // dispatches the rest; true when it did. For loops of tests too.
  bool PreTranslate(MSG& message);

  struct TState;

 private:
  std::unique_ptr<TState> state_;
};

// The window behind a control of this backend, for tests; null for a control
// of another backend or one whose window is gone.
HWND Win32Handle(TControl& control);

}  // namespace weektimer
