// A backend of the toolkit layer with its dialogs replaced, for the window
// tests of every backend (the fake one, Qt, Windows): the save and open
// dialogs answer with paths the test chose, questions with the answer it
// chose, and message boxes and questions are recorded instead of shown.
//
// A new dialog or question of the layer gets here what the save dialog has:
// the answer the test sets, the list of what it was asked, and the override.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/toolkit/toolkit.h"

namespace weektimer::testing {

template <class TBackend>
class TRecordingToolkit : public TBackend {
 public:
  struct TMessage {
    std::string Text;
    std::string Title;
    bool Owned = false;
    TMessageKind Kind = mkInformation;  // of a message box
    bool DefaultNo = false;             // of a question
  };

  // What the save dialog answers; nothing: the user cancels.
  std::optional<std::string> DialogAnswer;
  std::vector<TSaveDialogSettings> Dialogs;
  std::vector<TMessage> Messages;
  // What the open dialog answers; nothing: the user cancels.
  std::optional<std::string> OpenAnswer;
  std::vector<TOpenDialogSettings> OpenDialogs;
  bool QuestionAnswer = true;         // "Да"
  std::function<void()> WhileAsking;  // what happens while a question is open
  std::vector<TMessage> Questions;
  // How every file handed out can be written; the writes left to the toolkit,
  // each waiting for its `Done`.
  TFileWriting Writing = fwDirect;
  struct TChosenWrite {
    std::string Path;
    std::optional<std::string> Expected;
    std::string Bytes;
    std::function<void(std::optional<TChosenFileFailure>)> Done;
  };
  std::vector<TChosenWrite> ChosenWrites;

  std::optional<std::string> ShowSaveDialog(TWindow&,
                                            const TSaveDialogSettings& settings) override {
    Dialogs.push_back(settings);
    return DialogAnswer;
  }
  void ShowMessageBox(TWindow* owner, std::string_view text, std::string_view title) override {
    ShowMessage(owner, text, title, mkInformation);
  }
  void ShowMessage(TWindow* owner, std::string_view text, std::string_view title,
                   TMessageKind kind) override {
    Messages.push_back({std::string(text), std::string(title), owner != nullptr, kind});
  }
  std::optional<std::string> ShowOpenDialog(TWindow&,
                                            const TOpenDialogSettings& settings) override {
    OpenDialogs.push_back(settings);
    return OpenAnswer;
  }
  bool AskYesNo(TWindow&, std::string_view text, std::string_view title) override {
    Questions.push_back({std::string(text), std::string(title), true});
    if (WhileAsking) WhileAsking();
    return QuestionAnswer;
  }
  TFileWriting WritingOf(const std::string&) override { return Writing; }
  void WriteChosenFile(const std::string& path, const std::optional<std::string>& expected,
                       std::string_view bytes,
                       std::function<void(std::optional<TChosenFileFailure>)> done) override {
    ChosenWrites.push_back({path, expected, std::string(bytes), std::move(done)});
  }
  // Recorded as a question whose default is "Нет".
  bool AskYesNoDefaultNo(TWindow& owner, std::string_view text, std::string_view title) override {
    const bool answer = AskYesNo(owner, text, title);
    Questions.back().DefaultNo = true;
    return answer;
  }
};

}  // namespace weektimer::testing
