#include "ui/save_code.h"

#include "code_output/file_writer.h"

namespace weektimer {

TSaveDialogSettings SaveDialogSettings(const TSaveState& state) {
  // "*" rather than "*.*": on Linux the latter hides files without a dot.
  return {
      std::string(SaveDialogTitle), {{"All", "*"}}, state.Folder, std::string(DefaultCodeFileName)};
}

void SaveCode(TToolkit& toolkit, TWindow& owner, const TEepromCode& code, TSaveState& state) {
  // Before the first complete rebuild there is nothing worth a file.
  if (code.Empty()) return;
  const auto chosen = toolkit.ShowSaveDialog(owner, SaveDialogSettings(state));
  if (!chosen) return;
  state.ChosenFileName = *chosen;
  if (chosen->has_parent_path()) state.Folder = chosen->parent_path();
  // The dialog is modal, so the code cannot change between the click and here.
  if (auto error = WriteFileAtomically(*chosen, CodeText(code)))
    toolkit.ShowMessageBox(&owner, "Код не сохранён.\n" + error->Message(), SaveFailedTitle);
}

}  // namespace weektimer
