#include "ui/save_code.h"

#include <filesystem>

#include "code_output/file_writer.h"

namespace weektimer {

TSaveDialogSettings SaveDialogSettings(const TSaveState& state) {
  // "*" rather than "*.*": on Linux the latter hides files without a dot.
  return {
      std::string(SaveDialogTitle), {{"All", "*"}}, state.Folder, std::string(DefaultCodeFileName)};
}

std::string FolderOf(std::string_view path) {
  // Windows takes either slash and a drive letter; elsewhere only "/" parts
  // a path.
  const bool windows = std::filesystem::path::preferred_separator == '\\';
  const std::size_t at = path.find_last_of(windows ? "\\/:" : "/");
  if (at == std::string_view::npos) return {};
  // A file in a root ("/x", "C:\\x") is in that root, not in "" or "C:".
  const bool root = at == 0 || (windows && (path[at] == ':' || path[at - 1] == ':'));
  return std::string(path.substr(0, root ? at + 1 : at));
}

void SaveCode(TToolkit& toolkit, TWindow& owner, const TEepromCode& code, TSaveState& state) {
  // Before the first complete rebuild there is nothing worth a file.
  if (code.Empty()) return;
  const auto chosen = toolkit.ShowSaveDialog(owner, SaveDialogSettings(state));
  if (!chosen) return;
  if (auto folder = FolderOf(*chosen); !folder.empty()) state.Folder = folder;
  // The dialog is modal, so the code cannot change between the click and here.
  if (auto error = WriteFileAtomicallyUtf8(*chosen, CodeText(code)))
    toolkit.ShowMessageBox(&owner, "Код не сохранён.\n" + *error, SaveFailedTitle);
}

}  // namespace weektimer
