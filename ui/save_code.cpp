#include "ui/save_code.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <utility>

#include "code_output/file_reader.h"
#include "code_output/file_writer.h"
#include "ui/firmware_file.h"

namespace weektimer {

TSaveDialogSettings SaveDialogSettings(const TSaveState& state) {
  // "*" rather than "*.*": on Linux the latter hides files without a dot.
  return {
      std::string(SaveDialogTitle), {{"All", "*"}}, state.Folder, std::string(DefaultCodeFileName)};
}

namespace {

const bool WindowsPaths = std::filesystem::path::preferred_separator == '\\';

// Where the last part of a path starts after its separator; npos: a bare name.
// Windows takes either slash and a drive letter; elsewhere only "/" parts a path.
std::size_t LastSeparator(std::string_view path) {
  return path.find_last_of(WindowsPaths ? "\\/:" : "/");
}

}  // namespace

std::string FileNameOf(std::string_view path) {
  const std::size_t at = LastSeparator(path);
  return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

std::string FolderOf(std::string_view path) {
  const bool windows = WindowsPaths;
  const std::size_t at = LastSeparator(path);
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
  const std::string& path = *chosen;
  auto refuse = [&toolkit, &owner, path](const std::string& why) {
    toolkit.ShowMessage(&owner, "Код не сохранён.\n" + path + ": " + why, SaveFailedTitle, mkError);
  };
  // A file only the browser can write gets the code through it; the answer
  // may come later, so `refuse` keeps its own copy of the name.
  const TFileWriting writing = toolkit.WritingOf(path);
  auto handOver = [&](const std::optional<std::string>& expected) {
    toolkit.WriteChosenFile(path, expected, CodeText(code),
                            [refuse](const std::optional<TChosenFileFailure>& failure) {
                              if (failure) refuse(ChosenFileFailureText(*failure));
                            });
  };
  // The dialog's own question is the same for every file; a firmware chosen
  // here by mistake for the write button next to this one would be lost
  // whole, so it is asked about in words of its own and kept as a backup.
  if (const auto read = ReadFileUtf8(path); read.Bytes && HoldsFirmware(*read.Bytes)) {
    if (writing == fwDirect) {
      if (auto why = WhyNotWritable(path)) return refuse(*why);
    }
    const std::string question =
        path +
        " — файл прошивки. Заменить его целиком кодом EEPROM? Чтобы записать настройки в "
        "прошивку, нажмите «Записать в файл прошивки…»\n" +
        OldVersionSentence(writing, path);
    if (!toolkit.AskYesNoDefaultNo(owner, question, SaveDialogTitle)) return;
    if (writing != fwDirect) return handOver(read.Bytes);
    if (auto why = ReplaceKeepingBackup(path, *read.Bytes, CodeText(code))) refuse(*why);
    return;
  }
  if (writing != fwDirect) return handOver(std::nullopt);
  // The dialog is modal, so the code cannot change between the click and here.
  if (auto failure = SaveFileUtf8(path, CodeText(code))) refuse(FailureText(*failure));
}

}  // namespace weektimer
