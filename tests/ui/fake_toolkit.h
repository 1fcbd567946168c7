// A toolkit without a window: the controls of ui/toolkit/toolkit.h as plain
// objects that keep every rule of the layer, driven by the test the way a
// user drives a window. The window's flow tests run on it on every platform,
// with no display and no waiting.
//
// The rules it keeps, as every backend does:
// - Notifications run synchronously inside the call that caused them; a
//   handler that writes to a control gets that control's notification
//   nested, before its write returns.
// - SetText raises "text changed" on every write, the same text too; a key
//   raises it when it edited the text (a character refused at the maximum
//   length, or a key in a read-only field, edits nothing).
// - The program's own SetChecked and SetSelected, and whatever is set at
//   creation, raise nothing.
// - Timers fire only while the message loop runs (RunFor, RunUntil,
//   RunMessageLoop), in the order of their deadlines on the fake's own
//   clock, which only those calls move.
// A write the layer does not allow (a text longer than the maximum length, a
// caret outside the text, an index outside the list) and a user action on a
// control the user cannot reach (hidden, in a hidden window, or whose window
// is gone) throw std::logic_error: they are faults of the window or the test.
//
// The dialogs answer as the test says and record what they were asked:
// TFakeToolkit is TRecordingToolkit (tests/ui/recording_toolkit.h) over this
// backend, the same recorder the Qt and Windows tests put over theirs.
//
// A new operation of the layer comes in here as:
// - a control or a notification: a TFake... class below that keeps what the
//   program set, a method named after the user's action (Click, Type,
//   Choose; DropFiles on the window) that changes the state first and then
//   calls the handler, a Fake() overload, and the Create... override;
// - a dialog or a question: the answer and the record in TRecordingToolkit,
//   which serves this backend and the real ones alike.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/ui/key_sequence.h"
#include "tests/ui/recording_toolkit.h"
#include "ui/toolkit/toolkit.h"

namespace weektimer::testing {

class TFakeWindow;

// The toolkit side of every fake control: its place among its parent's
// children, whether it is visible and whether its window still exists.
class TFakeNode {
 public:
  explicit TFakeNode(TFakeNode* parent, bool visible);
  virtual ~TFakeNode();
  TFakeNode(const TFakeNode&) = delete;
  TFakeNode& operator=(const TFakeNode&) = delete;

  // Visible itself and in every container up to a shown window, which
  // still exists: what a user can click or type into.
  bool Reachable() const;
  // Whether Tab stops at it.
  virtual bool TakesFocus() const { return false; }
  // The window it is in (itself for a window); null once that is gone.
  const TFakeWindow* Window() const;
  // The container it was created in; null for a window or once that is gone.
  const TFakeNode* Parent() const { return parent_; }
  // The controls created in it, in the order they were made.
  const std::vector<TFakeNode*>& Children() const { return children_; }

 protected:
  // Throws unless the user can reach the control; `action` names it.
  void ExpectReachable(std::string_view action) const;
  bool shown_;

 private:
  void Orphan();

  TFakeNode* parent_;
  std::vector<TFakeNode*> children_;
  bool gone_ = false;  // a container above it was destroyed first
};

template <class TBase>
class TFakeControl : public TBase, public TFakeNode {
 public:
  using TFakeNode::TFakeNode;
  void SetVisible(bool visible) override { shown_ = visible; }
  // The control's own state, whether or not its window is shown.
  bool Visible() const override { return shown_; }
};

class TFakeWindow : public TFakeControl<TWindow> {
 public:
  explicit TFakeWindow(const TWindowSettings& settings);
  void Show() override;
  void SetTabOrder(const std::vector<TControl*>& controls) override { tabOrder_ = controls; }
  void SetOnFileDropped(std::function<void(const std::string& path)> handler) override {
    onFileDropped_ = std::move(handler);
  }

  const TWindowSettings& Settings() const { return settings_; }
  const std::vector<TControl*>& TabOrder() const { return tabOrder_; }
  // Where Tab moves the focus from `from`: the next control of the tab order
  // that takes the focus and can be reached, after the last the first again.
  TControl* NextTabStop(const TControl& from) const;
  int Shows() const { return shows_; }
  // The user drops files onto the window: the handler hears the first. A
  // window without a handler takes no drop, which is a fault of the test.
  void DropFiles(const std::vector<std::string>& paths);

 private:
  TWindowSettings settings_;
  std::vector<TControl*> tabOrder_;
  int shows_ = 0;
  std::function<void(const std::string&)> onFileDropped_;
};

class TFakeGroupBox : public TFakeControl<TGroupBox> {
 public:
  TFakeGroupBox(TFakeNode& parent, const TGroupBoxSettings& settings);
  const TGroupBoxSettings& Settings() const { return settings_; }

 private:
  TGroupBoxSettings settings_;
};

class TFakeLabel : public TFakeControl<TLabel> {
 public:
  TFakeLabel(TFakeNode& parent, const TLabelSettings& settings);
  void SetCaption(std::string_view caption) override { caption_ = caption; }
  std::string Caption() const override { return caption_; }
  const TLabelSettings& Settings() const { return settings_; }

 private:
  TLabelSettings settings_;
  std::string caption_;
};

// A single-line edit control: the text, the caret and the selection's other
// end (the anchor), in characters.
class TFakeEntryField : public TFakeControl<TEntryField> {
 public:
  TFakeEntryField(TFakeNode& parent, const TEntryFieldSettings& settings);
  std::string Text() const override;
  void SetText(std::string_view text) override;
  int Caret() const override { return caret_; }
  void SetCaret(int position) override;
  TTextSelection Selection() const override { return {anchor_, caret_}; }
  void SetSelection(TTextSelection selection) override;
  TTextSelection SelectionBeforeChange() const override { return before_; }
  void SetOnTextChanged(std::function<void()> handler) override { handler_ = std::move(handler); }
  // A read-only field takes the focus too: its text can be copied.
  bool TakesFocus() const override { return true; }

  // For the test: runs after the program's handler, on every "text changed".
  void Watch(std::function<void()> watcher) { watcher_ = std::move(watcher); }
  // The user types `keys` (tests/ui/key_sequence.h), one key after the other,
  // and pastes what follows a KeyPaste.
  void Type(std::string_view keys);
  // The selected characters, first and one past the last; equal when none.
  std::pair<int, int> SelectedRange() const;
  // What the user sees: the text, the caret and the selected text.
  TShownField Shown() const;
  const TEntryFieldSettings& Settings() const { return settings_; }

 private:
  void Key(char32_t key);
  void Paste(std::u32string text);
  // Replaces the selection with `inserted` as the user's edit.
  void ReplaceSelection(std::u32string_view inserted);
  void Changed();

  TEntryFieldSettings settings_;
  std::u32string text_;
  int caret_ = 0;
  int anchor_ = 0;
  TTextSelection before_;  // the selection before the change being reported
  std::function<void()> handler_;
  std::function<void()> watcher_;
};

class TFakeCheckBox : public TFakeControl<TCheckBox> {
 public:
  TFakeCheckBox(TFakeNode& parent, const TCheckBoxSettings& settings);
  bool Checked() const override { return checked_; }
  void SetChecked(bool checked) override { checked_ = checked; }
  void SetOnClicked(std::function<void(bool)> handler) override { handler_ = std::move(handler); }
  bool TakesFocus() const override { return true; }

  // The user clicks it: the state flips, then the handler hears the new one.
  void Click();
  const TCheckBoxSettings& Settings() const { return settings_; }

 private:
  TCheckBoxSettings settings_;
  bool checked_;
  std::function<void(bool)> handler_;
};

class TFakeDropDownList : public TFakeControl<TDropDownList> {
 public:
  TFakeDropDownList(TFakeNode& parent, const TDropDownListSettings& settings);
  int Selected() const override { return selected_; }
  void SetSelected(int index) override;
  void SetOnChosen(std::function<void(int)> handler) override { handler_ = std::move(handler); }
  bool TakesFocus() const override { return true; }

  // The user chooses entry `index`. Choosing the entry already selected
  // counts, as in the Qt backend.
  void Choose(int index);
  const std::vector<std::string>& Items() const { return settings_.Items; }
  const TDropDownListSettings& Settings() const { return settings_; }

 private:
  void ExpectIndex(int index, int lowest) const;

  TDropDownListSettings settings_;
  int selected_;
  std::function<void(int)> handler_;
};

class TFakePicture : public TFakeControl<TPicture> {
 public:
  TFakePicture(TFakeNode& parent, const TPictureSettings& settings);
  const TPictureSettings& Settings() const { return settings_; }

 private:
  TPictureSettings settings_;
};

class TFakePushButton : public TFakeControl<TPushButton> {
 public:
  TFakePushButton(TFakeNode& parent, const TPushButtonSettings& settings);
  void SetOnClicked(std::function<void()> handler) override { handler_ = std::move(handler); }
  bool TakesFocus() const override { return true; }

  void Click();
  const TPushButtonSettings& Settings() const { return settings_; }

 private:
  TPushButtonSettings settings_;
  std::function<void()> handler_;
};

// Everything of the layer but its dialogs, which TRecordingToolkit adds.
class TFakeBackend : public TToolkit {
 public:
  TFakeBackend();
  ~TFakeBackend() override;
  TFakeBackend(const TFakeBackend&) = delete;
  TFakeBackend& operator=(const TFakeBackend&) = delete;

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

  void SetAccessibleName(TControl& control, std::string_view name) override {
    names_[&control] = std::string(name);
  }
  // The name the window gave the control; empty when it gave none.
  std::string AccessibleName(const TControl& control) const {
    const auto found = names_.find(&control);
    return found == names_.end() ? std::string() : found->second;
  }

  TSize PrimaryScreenSize() override { return ScreenSize; }
  // Fires every pending timer, runs WhileLooping as the user's part, fires
  // the timers again and returns 0, as when the user closes the window.
  int RunMessageLoop() override;

  // Runs the loop for `milliseconds` of the fake's clock.
  void RunFor(int milliseconds);
  // Runs the loop until `done` holds or `milliseconds` have passed; whether
  // it holds.
  bool RunUntil(const std::function<bool()>& done, int milliseconds);
  int Now() const { return now_; }
  int PendingTimers() const;

  TSize ScreenSize{1280, 800};
  std::function<void()> WhileLooping;
  int WindowsCreated = 0;
  int MessageLoops = 0;

  struct TTimers;

 private:
  // Fires the earliest timer due by `until`; false when there is none.
  bool FireNext(int until);

  // Shared with the timers, so that one outliving the toolkit is still safe.
  std::shared_ptr<TTimers> timers_;
  int now_ = 0;
  std::map<const TControl*, std::string> names_;
};

using TFakeToolkit = TRecordingToolkit<TFakeBackend>;

// The fake behind a control; throws for a control of another backend.
TFakeWindow& Fake(TWindow& control);
TFakeGroupBox& Fake(TGroupBox& control);
TFakeLabel& Fake(TLabel& control);
TFakeEntryField& Fake(TEntryField& control);
TFakeCheckBox& Fake(TCheckBox& control);
TFakeDropDownList& Fake(TDropDownList& control);
TFakePicture& Fake(TPicture& control);
TFakePushButton& Fake(TPushButton& control);

}  // namespace weektimer::testing
