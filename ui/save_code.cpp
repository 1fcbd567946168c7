#include "ui/save_code.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <utility>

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

std::string FailureText(const TWriteFailure& failure) {
  // The reasons a save meets, in the window's words; the system's own words
  // for the rest (on Windows only they come in the user's language, and only
  // where it is installed).
  static constexpr std::pair<TFileFault, std::string_view> Reasons[] = {
      {ffNoPermission, "нет прав на запись"},
      {ffReadOnly, "файл только для чтения"},
      {ffNoSpace, "на диске нет места"},
      {ffNoSuchFolder, "такой папки нет"},
      {ffNameTooLong, "слишком длинное имя"},
      {ffIsFolder, "это папка"},
      {ffReadOnlyFileSystem, "диск доступен только для чтения"},
      {ffBusy, "файл или устройство заняты"},
      {ffHeldOpen, "файл открыт другой программой"},
      {ffNotRegularFile, "это не обычный файл"},
      {ffLinkLoop, "символические ссылки замкнуты в кольцо"},
      {ffNoName, "не задано имя файла"},
  };
  const auto* known = std::find_if(std::begin(Reasons), std::end(Reasons), [&](const auto& reason) {
    return reason.first == failure.Fault;
  });
  std::string text = known != std::end(Reasons) ? std::string(known->second) : failure.Reason;
  if (!failure.LinkedTo.empty()) text += " (ссылка ведёт к " + failure.LinkedTo + ")";
  if (failure.OldContent == ocWrittenBack) text += "; прежнее содержимое файла восстановлено";
  if (failure.OldContent == ocLost) text += "; прежнее содержимое файла восстановить не удалось";
  return text;
}

void SaveCode(TToolkit& toolkit, TWindow& owner, const TEepromCode& code, TSaveState& state) {
  // Before the first complete rebuild there is nothing worth a file.
  if (code.Empty()) return;
  const auto chosen = toolkit.ShowSaveDialog(owner, SaveDialogSettings(state));
  if (!chosen) return;
  if (auto folder = FolderOf(*chosen); !folder.empty()) state.Folder = folder;
  // The dialog is modal, so the code cannot change between the click and here.
  if (auto failure = SaveFileUtf8(*chosen, CodeText(code)))
    toolkit.ShowMessageBox(&owner, "Код не сохранён.\n" + *chosen + ": " + FailureText(*failure),
                           SaveFailedTitle);
}

}  // namespace weektimer
