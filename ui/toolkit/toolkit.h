// The window-toolkit layer: the controls and operations the calculator's
// panels and main window are built from, and nothing more.
//
// The panels, the main window and the save speak only to these interfaces;
// each backend (Qt Widgets in ui/qt/, native Windows in ui/win32/) implements
// them. No toolkit header may appear here.
//
// Rules every backend keeps:
// - Positions and sizes are pixels relative to the parent's client area.
// - Texts are UTF-8.
// - Every notification is delivered synchronously on the GUI thread, inside
//   the call that caused it. A handler may write to controls; a notification
//   that such a write causes runs its handler at once, nested in the first.
//   The panels rely on this: a clamp written back into a field is handled
//   before the write returns.
// - Settings given at creation (initial texts, checked states, selections)
//   raise no notification: handlers are attached afterwards.
// - A parent owns its children on the toolkit side; destroying a control
//   object destroys its window object, and destroying a parent first is safe.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace weektimer {

struct TRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

struct TSize {
  int Width = 0;
  int Height = 0;
  bool operator==(const TSize&) const = default;
};

// The character set a font is asked for in; backends whose fonts are all
// Unicode may ignore it.
enum TCharset { csDefault, csCyrillic };

struct TFont {
  std::string Name;  // where the system lacks it, the nearest face it has (NearestFaces)
  int PointSize = 8;
  bool Bold = false;
  TCharset Charset = csDefault;
};

enum TAlignment { taLeft, taCenter, taRight };

// ---------------------------------------------------------------- controls

// Anything placed in a window or a group box.
class TControl {
 public:
  virtual ~TControl() = default;
  virtual void SetVisible(bool visible) = 0;
  virtual bool Visible() const = 0;
};

// A control that holds other controls: the top-level window or a group box.
class TContainer : public TControl {};

// The one top-level window. Its background is the system colour for button
// faces. Closing it ends the message loop.
struct TWindowSettings {
  std::string Caption;
  std::string IconResource;  // name of the icon resource, e.g. "ICON0"
  TSize OuterSize;           // with border and caption; also the minimum and maximum size
  int Left = 0;              // outer position on the screen
  int Top = 0;
  TFont Font;  // for controls that carry no font of their own
};

class TWindow : public TContainer {
 public:
  // Makes the window visible and active, with the focus on the first control
  // of the Tab order (an entry field there has its whole text selected).
  // Whenever the window is activated again, the focus is back on the control
  // that had it when the window was left.
  virtual void Show() = 0;
  // The order in which Tab moves the focus (Shift+Tab the reverse). Controls
  // that take no focus are passed over.
  virtual void SetTabOrder(const std::vector<TControl*>& controls) = 0;
  // "File dropped": the user dropped files onto the window; the handler
  // receives the path of the first (UTF-8). Without a handler the window
  // takes no drop.
  virtual void SetOnFileDropped(std::function<void(const std::string& path)> handler) = 0;
};

// A framed box with an optional caption, parent of the controls inside it.
// Background: the system colour for button faces.
struct TGroupBoxSettings {
  TRect Rect;
  std::string Caption;  // may be empty
  TFont Font;
};

class TGroupBox : public TContainer {};

// Static text in black.
struct TLabelSettings {
  TRect Rect;
  std::string Caption;
  TFont Font;
  TAlignment Alignment = taLeft;
  // Sized to its text: the width follows the caption, also when it changes.
  // Otherwise Rect stays as given and the caption is aligned within it.
  bool AutoSize = true;
};

class TLabel : public TControl {
 public:
  virtual void SetCaption(std::string_view caption) = 0;
  virtual std::string Caption() const = 0;
};

// The keys an on-screen keyboard offers for a field; backends without one
// ignore it.
enum TKeypad { kpText, kpDigits };

// A single-line entry field with a sunken border and the system window
// colour as background.
struct TEntryFieldSettings {
  TRect Rect;
  std::string Text;
  TFont Font;
  TAlignment Alignment = taLeft;
  int MaxLength = 0;  // characters the user can enter; 0: the system's default
  // The user cannot change the text but can select and copy it; in the Tab
  // order it takes the focus like any field, its whole text selected then.
  bool ReadOnly = false;
  // The whole text always shows: where it is wider than the field in the
  // font, the font is made smaller, to the largest point size at which it fits.
  bool FitText = false;
  TKeypad Keypad = kpText;
};

// The selected part of an entry field's text: the caret and the other end
// of the selection, the anchor; the two are the same when nothing is selected.
struct TTextSelection {
  int Anchor = 0;
  int Caret = 0;
  bool operator==(const TTextSelection&) const = default;
};

class TEntryField : public TControl {
 public:
  virtual std::string Text() const = 0;
  // Replaces the text and raises "text changed", also when the new text
  // equals the old one; the caret goes to the end of the new text. The text
  // must fit the maximum length. A field is created with its caret at the end.
  virtual void SetText(std::string_view text) = 0;
  // The caret position in characters from the start of the text.
  virtual int Caret() const = 0;
  virtual void SetCaret(int position) = 0;
  virtual TTextSelection Selection() const = 0;
  // Selects from the anchor to the caret; both within the text.
  virtual void SetSelection(TTextSelection selection) = 0;
  // While "text changed" is being reported: the selection the field had just
  // before the change (the user's key or paste, or SetText).
  virtual TTextSelection SelectionBeforeChange() const = 0;
  // "Text changed": after every change of the text, by the user or by
  // SetText (a key refused at the maximum length changes nothing). The
  // handler reads the new text and caret from the field.
  virtual void SetOnTextChanged(std::function<void()> handler) = 0;
};

// A check box without caption.
struct TCheckBoxSettings {
  TRect Rect;
  std::string Caption;
  TFont Font;
  bool Checked = false;
};

class TCheckBox : public TControl {
 public:
  virtual bool Checked() const = 0;
  // Raises nothing.
  virtual void SetChecked(bool checked) = 0;
  // Clicked by the user; the handler receives the new state.
  virtual void SetOnClicked(std::function<void(bool checked)> handler) = 0;
};

// A drop-down list without an edit part: the user can only choose an entry.
// Its open list shows every entry at once.
struct TDropDownListSettings {
  TRect Rect;
  std::vector<std::string> Items;
  int Selected = -1;  // -1: none
  TFont Font;
};

class TDropDownList : public TControl {
 public:
  virtual int Selected() const = 0;
  // Raises nothing.
  virtual void SetSelected(int index) = 0;
  // An entry chosen by the user, with its index. Whether choosing the entry
  // already selected counts is the backend's: Qt's does, Windows' does not.
  virtual void SetOnChosen(std::function<void(int index)> handler) = 0;
};

// A picture from a bitmap resource, drawn scaled to the control with its
// aspect ratio kept and smooth scaling. Not clickable.
struct TPictureSettings {
  TRect Rect;
  std::string BitmapResource;  // e.g. "BITMAP0"
};

class TPicture : public TControl {};

struct TPushButtonSettings {
  TRect Rect;
  std::string Caption;
  TFont Font;
};

class TPushButton : public TControl {
 public:
  virtual void SetOnClicked(std::function<void()> handler) = 0;
};

// Started when created; fires once, `Milliseconds` later, on the GUI thread
// and only while the message loop runs. Destroying it before it fires stops it.
class TOneShotTimer {
 public:
  virtual ~TOneShotTimer() = default;
  virtual bool Pending() const = 0;
};

// ---------------------------------------------------------------- dialogs

struct TFileFilter {
  std::string Name;     // shown to the user, e.g. "All"
  std::string Pattern;  // e.g. "*"
};

// A modal save-file dialog. It asks before an existing file is replaced and
// accepts only a folder that exists; a name typed without an extension is
// used as typed. File and folder names are UTF-8 text like every other text
// of the layer (on Windows, std::filesystem::path would bring all of the C++
// locales into the window's program).
struct TSaveDialogSettings {
  std::string Title;
  std::vector<TFileFilter> Filters;
  std::string InitialFolder;
  std::string InitialFileName;
};

// A modal open-file dialog for a file that exists.
struct TOpenDialogSettings {
  std::string Title;
  std::vector<TFileFilter> Filters;  // the first is chosen at first
  std::string InitialFolder;
  std::string InitialFileName = "";  // a file of InitialFolder shown selected; empty: none
};

// What a message box tells, shown by the system's icon for it.
enum TMessageKind { mkInformation, mkWarning, mkError };

// How a file that a dialog or a drop handed out can be written.
enum TFileWriting {
  fwDirect,    // the program writes it itself and may make a file beside it (a backup)
  fwInPlace,   // only the browser writes it, in place, after asking the user; nothing beside it
  fwDownload,  // it cannot be written: the browser saves a copy among its downloads
};

// Why the browser did not write a chosen file. The file is left as it was,
// unless reading it back found other bytes than were written.
enum TChosenFileFault {
  cfRefused,      // the user or the browser refused the permission to write it
  cfGone,         // the file is no longer there
  cfChanged,      // it no longer holds what was read from it
  cfReadOnly,     // the browser may not change it: read-only, or held by another program
  cfNoSpace,      // no room left on the disk
  cfNotReadBack,  // written, but reading it back gave other bytes
  cfOther,        // only the browser's words say it
};

struct TChosenFileFailure {
  TChosenFileFault Fault = cfOther;
  std::string Reason;  // the browser's own words
};

// ---------------------------------------------------------------- toolkit

class TToolkit {
 public:
  virtual ~TToolkit() = default;

  // The window is created hidden. (Not "CreateWindow": windows.h makes that
  // name a macro.)
  virtual std::unique_ptr<TWindow> CreateMainWindow(const TWindowSettings& settings) = 0;
  virtual std::unique_ptr<TGroupBox> CreateGroupBox(TContainer& parent,
                                                    const TGroupBoxSettings& settings) = 0;
  virtual std::unique_ptr<TLabel> CreateLabel(TContainer& parent,
                                              const TLabelSettings& settings) = 0;
  virtual std::unique_ptr<TEntryField> CreateEntryField(TContainer& parent,
                                                        const TEntryFieldSettings& settings) = 0;
  virtual std::unique_ptr<TCheckBox> CreateCheckBox(TContainer& parent,
                                                    const TCheckBoxSettings& settings) = 0;
  virtual std::unique_ptr<TDropDownList> CreateDropDownList(
      TContainer& parent, const TDropDownListSettings& settings) = 0;
  virtual std::unique_ptr<TPicture> CreatePicture(TContainer& parent,
                                                  const TPictureSettings& settings) = 0;
  virtual std::unique_ptr<TPushButton> CreatePushButton(TContainer& parent,
                                                        const TPushButtonSettings& settings) = 0;
  virtual std::unique_ptr<TOneShotTimer> CreateOneShotTimer(int milliseconds,
                                                            std::function<void()> onFired) = 0;

  // Opens the save dialog modal to `owner` and waits: the chosen path, or
  // nothing when the user cancels or closes it.
  virtual std::optional<std::string> ShowSaveDialog(TWindow& owner,
                                                    const TSaveDialogSettings& settings) = 0;
  // Opens the open dialog modal to `owner` and waits: the chosen path of an
  // existing file, or nothing when the user cancels or closes it.
  virtual std::optional<std::string> ShowOpenDialog(TWindow& owner,
                                                    const TOpenDialogSettings& settings) = 0;
  // A modal message box with one OK button; `owner` may be null. Returns when
  // it is closed.
  virtual void ShowMessageBox(TWindow* owner, std::string_view text, std::string_view title) = 0;
  // The message box with the system's icon of `kind`. A backend without
  // icons shows the plain box.
  virtual void ShowMessage(TWindow* owner, std::string_view text, std::string_view title,
                           TMessageKind kind) {
    (void)kind;
    ShowMessageBox(owner, text, title);
  }
  // A modal question with the buttons "Да" and "Нет", "Да" the default (Enter
  // chooses it): true for "Да", false for "Нет" or when it is closed.
  virtual bool AskYesNo(TWindow& owner, std::string_view text, std::string_view title) = 0;
  // The same question with "Нет" the default and the warning icon: for an
  // answer that destroys something, which Enter alone must not give.
  virtual bool AskYesNoDefaultNo(TWindow& owner, std::string_view text, std::string_view title) = 0;

  // The name a screen reader says for the control (ui/control_names.h); a
  // backend that gives controls no names ignores it.
  virtual void SetAccessibleName(TControl& control, std::string_view name) {
    (void)control;
    (void)name;
  }

  // The size of the whole primary screen (not of its work area).
  virtual TSize PrimaryScreenSize() = 0;
  // Runs until the window is closed; the program's exit code.
  virtual int RunMessageLoop() = 0;

  // How `path`, a file one of the dialogs or a drop handed out, can be
  // written. A backend that writes files as the program does says fwDirect.
  virtual TFileWriting WritingOf(const std::string& path) {
    (void)path;
    return fwDirect;
  }
  // Writes `bytes` as the whole new content of `path`, a file that only the
  // toolkit can write (fwInPlace, fwDownload). With `expected`, the file is
  // written only while it still holds those bytes. `done` gets nothing once
  // the file is written and read back (or the download is handed to the
  // browser), else why not; it may run after this returns, in a later event.
  virtual void WriteChosenFile(const std::string& path, const std::optional<std::string>& expected,
                               std::string_view bytes,
                               std::function<void(std::optional<TChosenFileFailure>)> done) {
    (void)path;
    (void)expected;
    (void)bytes;
    const auto refuse = std::move(done);
    refuse(TChosenFileFailure{cfOther, "this toolkit writes no chosen file"});
  }
};

}  // namespace weektimer
