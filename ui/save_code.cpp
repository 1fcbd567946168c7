#include "ui/save_code.h"

#include <filesystem>

#include "files/file_reader.h"
#include "files/file_writer.h"
#include "ui/file_replacement.h"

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

std::string OldVersionSentence(TFileWriting writing, const std::string& path) {
  const std::string name = FileNameOf(path);
  switch (writing) {
    case fwDirect:
      break;
    case fwInPlace:
      return "Этот браузер запишет выбранный файл сам, на его месте. Файла " + BackupPath(name) +
             " с прежней версией не будет: страница в браузере не может создать файл рядом с "
             "выбранным.";
    case fwDownload:
      return "Этот браузер не может записать выбранный файл: он скачает записанную копию в свою "
             "папку загрузок под именем " +
             name +
             ", а если файл с таким именем там уже есть, может изменить имя (например, добавить "
             "к нему номер). Выбранный файл останется как был.";
  }
  return "Прежняя версия сохранится в файле\n" + BackupPath(path);
}

std::string ChosenFileFailureText(const TChosenFileFailure& failure) {
  static constexpr std::string_view Unchanged = "\nФайл остался как был.";
  switch (failure.Fault) {
    case cfRefused:
      return "браузер не получил разрешения на запись в этот файл" + std::string(Unchanged);
    case cfGone:
      return "файла больше нет на прежнем месте (переименован, перенесён или удалён?)";
    case cfChanged:
      return "файл на диске изменился после того, как был прочитан; выберите его снова, чтобы "
             "записать настройки в то, что в нём теперь" +
             std::string(Unchanged);
    case cfReadOnly:
      return "браузер не может изменить файл: он только для чтения или занят другой программой" +
             std::string(Unchanged);
    case cfNoSpace:
      return "на диске нет места" + std::string(Unchanged);
    case cfNotReadBack:
      return "файл записан, но прочитанное из него не совпадает с записанным: проверьте файл, "
             "прежде чем прошивать его";
    case cfOther:
      break;
  }
  return failure.Reason + std::string(Unchanged);
}

std::string FolderOf(std::string_view path) {
  const bool windows = WindowsPaths;
  const std::size_t at = LastSeparator(path);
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
  // whole, so it is asked about in words of its own and kept as a backup
  // (read past any limit: one too large to open is still one to keep).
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
