// The window-toolkit layer on Qt 6 Widgets.
//
// Every control object owns its widget; the widgets also form Qt's usual
// parent tree, so a widget that its parent already destroyed is not deleted
// twice. Qt's signals are connected directly, so notifications are
// synchronous and nest as the layer promises.
//
// Where the window would not fit the primary screen's work area, every
// position, size and font of the layout is scaled down alike, to the
// largest scale at which it fits, and the window is centred in that area.
#pragma once

#include <QWidget>

#include "ui/toolkit/toolkit.h"

namespace weektimer {

class TQtToolkit : public TToolkit {
 public:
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

 private:
  double scale_ = 1;  // of the window's layout: 1, or less where it must fit the screen
};

// The widget behind a control of this backend, for tests and for the
// backend itself; null for a control of another backend.
QWidget* QtWidget(TControl& control);

// The bitmap or icon resource of that name.
QString QtResourcePath(std::string_view name);

}  // namespace weektimer
