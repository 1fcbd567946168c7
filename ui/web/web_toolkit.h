// The browser backend of the toolkit layer: every control is an element of
// the page (ui/web/page.js draws them), every notification comes from a DOM
// event through the functions below that the page calls.
//
// A browser cannot wait in a dialog, so the toolkit's modal dialogs become
// "choose, then continue": a click whose handler asks for a file, or asks a
// question, is first run without an answer (the dialog reports "cancelled"
// or "Нет"; the steps before a dialog only read), the page then shows its
// own file chooser or question, and on an answer runs the same click again,
// this time with the file already chosen and the answer given. Files live in
// the page's memory. Where the browser gave a handle with a chosen file
// (ui/web/file_access.js) the page writes that file itself, later, and the
// window's code hears of it then; otherwise a written file is downloaded.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "ui/toolkit/toolkit.h"

namespace weektimer {

class TWebToolkit : public TToolkit {
 public:
  // Makes the folder the page's files live in the working folder.
  TWebToolkit();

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
  bool AskYesNo(TWindow& owner, std::string_view text, std::string_view title) override;
  bool AskYesNoDefaultNo(TWindow& owner, std::string_view text, std::string_view title) override;
  TFileWriting WritingOf(const std::string& path) override;
  void WriteChosenFile(const std::string& path, const std::optional<std::string>& expected,
                       std::string_view bytes,
                       std::function<void(std::optional<TChosenFileFailure>)> done) override;

  void SetAccessibleName(TControl& control, std::string_view name) override;
  TSize PrimaryScreenSize() override;
  // The browser runs the loop: returns at once.
  int RunMessageLoop() override { return 0; }

  // The page's side. `Dispatch` runs one event's handlers and then offers
  // the files they wrote for download.
  void Dispatch(const std::function<void()>& handle);
  // The file the user chose, for the dialog of the click run again.
  void ChooseFile(std::string name) { chosenFile_ = std::move(name); }
  // The answer to the question of the click run again.
  void Answer(bool yes) { answer_ = yes; }
  // A file the page took in under `name`, and how it can be written.
  void TakeFile(const std::string& name, TFileWriting writing) { writing_[name] = writing; }
  // The end of the page's write number `id`.
  void Written(int id, std::optional<TChosenFileFailure> failure);

 private:
  // The question of either kind: the answer given for this click, or the
  // page asked to show it ("Нет" for now).
  bool Ask(std::string_view text, std::string_view title, bool defaultNo);

  int depth_ = 0;
  std::optional<std::string> chosenFile_;
  std::optional<bool> answer_;
  // How each file the page took in can be written; any other is downloaded.
  std::map<std::string, TFileWriting> writing_;
  // What to do at the end of each write the page is doing.
  std::map<int, std::function<void(std::optional<TChosenFileFailure>)>> writes_;
  int lastWrite_ = 0;
};

}  // namespace weektimer
