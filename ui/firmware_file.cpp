#include "ui/firmware_file.h"

#include "code_output/code_text.h"
#include "code_output/file_reader.h"
#include "code_output/file_writer.h"
#include "firmware/file_refusal.h"
#include "firmware/firmware_decode.h"
#include "firmware/firmware_patch.h"
#include "firmware/hex_reader.h"
#include "intel_hex/eeprom_records.h"
#include "ui/firmware_messages.h"

namespace weektimer {

namespace {

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += "\n" + line;
  return text;
}

void Tell(TToolkit& toolkit, TWindow& owner, const std::string& text, TMessageKind kind = mkError) {
  toolkit.ShowMessage(&owner, text, WriteDialogTitle, kind);
}

// Why a file could not be read, in the window's words where there are some.
std::string ReadFailureText(const TFileRead& read) {
  if (read.Missing) return "такого файла нет";
  if (read.Fault == ffOther) return read.Reason;
  TWriteFailure failure;
  failure.Fault = read.Fault;
  failure.Reason = read.Reason;
  if (read.Fault == ffNoPermission) return "нет прав на чтение";
  return FailureText(failure);
}

std::string NotWritten(std::string_view path) {
  return "Файл прошивки не записан:\n" + std::string(path) + "\n";
}

// What the window says once the settings are in the file, or in its copy.
std::string WrittenText(TFileWriting writing, const std::string& path) {
  const std::string name = FileNameOf(path);
  switch (writing) {
    case fwDirect:
      break;
    case fwInPlace:
      return "Настройки записаны в файл прошивки\n" + path +
             "\nФайл прочитан после записи и совпадает с записанным. Файла " + BackupPath(name) +
             " с прежней версией нет.";
    case fwDownload:
      return "Записанная копия файла прошивки передана браузеру для скачивания.\nИщите её в "
             "папке загрузок браузера под именем " +
             name +
             " или, если файл с таким именем там уже был, под изменённым именем (например, с "
             "номером).\nВыбранный файл " +
             name + " не изменён: прошивайте скачанную копию.";
  }
  return "Настройки записаны в файл прошивки\n" + path + "\nПрежняя версия сохранена в файле\n" +
         BackupPath(path);
}

}  // namespace

TOpenDialogSettings OpenDialogSettings(const TSaveState& state) {
  return {std::string(OpenDialogTitle),
          {{"Файлы HEX и кода", "*.hex *.txt"}, {"Все файлы", "*"}},
          state.Folder};
}

TOpenDialogSettings WriteDialogSettings(const TSaveState& state) {
  TOpenDialogSettings settings{
      std::string(WriteDialogTitle), {{"Файлы HEX", "*.hex"}, {"Все файлы", "*"}}, state.Folder};
  if (!state.LoadedFile.empty()) {
    const std::string folder = FolderOf(state.LoadedFile);
    settings.InitialFolder = folder.empty() ? "." : folder;
    settings.InitialFileName = FileNameOf(state.LoadedFile);
  }
  return settings;
}

bool HoldsFirmware(std::string_view bytes) {
  try {
    const THexFile file = ReadHexFile(bytes);
    for (const auto& line : file.Lines()) {
      const auto record = line.Record();
      if (!record || record->Type != rtData) continue;
      for (std::size_t at = 0; at < record->Data.size(); ++at) {
        const std::uint64_t address = record->ByteAddress(at);
        if (address < EepromHexBase || address >= EepromHexEnd) return true;
      }
    }
  } catch (const THexReadError&) {
    // Not Intel HEX at all: no firmware a tool could load.
  } catch (const TFileRefusalError&) {
    // Empty, or no record among its first lines.
  }
  return false;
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

std::optional<std::string> WhyNotWritable(const std::string& path) {
  if (auto failure = CheckWritableUtf8(path)) return FailureText(*failure);
  const std::string backup = BackupPath(path);
  if (auto failure = CheckWritableUtf8(backup)) return backup + ": " + FailureText(*failure);
  return std::nullopt;
}

std::optional<std::string> ReplaceKeepingBackup(const std::string& path,
                                                const std::string& oldBytes,
                                                std::string_view newBytes) {
  // The file may have changed while a question was open: what was asked
  // about is what gets replaced, or nothing.
  const auto again = ReadFileUtf8(path);
  if (!again.Bytes || *again.Bytes != oldBytes) return "файл изменился, пока был открыт вопрос";
  const std::string backup = BackupPath(path);
  const auto oldBackup = ReadFileUtf8(backup);
  if (!oldBackup.Bytes && !oldBackup.Missing) return backup + ": " + ReadFailureText(oldBackup);
  if (auto failure = SaveFileUtf8(backup, oldBytes)) return backup + ": " + FailureText(*failure);
  if (auto failure = SaveFileUtf8(path, newBytes)) {
    // The old backup comes back, or the new one goes.
    std::optional<std::string> restored;
    if (oldBackup.Bytes) {
      if (auto undone = SaveFileUtf8(backup, *oldBackup.Bytes)) restored = FailureText(*undone);
    } else {
      restored = RemoveFileUtf8(backup);
    }
    std::string text = FailureText(*failure);
    if (restored) text += "\nПрежний файл " + backup + " не восстановлен: " + *restored;
    return text;
  }
  return std::nullopt;
}

TSettingsFile ReadSettingsFile(std::string_view path) {
  const std::string failed = "Настройки не загружены из файла\n" + std::string(path);
  const auto read = ReadFileUtf8(path);
  if (!read.Bytes) return {std::nullopt, failed + ":\n" + ReadFailureText(read)};
  try {
    const auto decode = DecodeFirmwareFile(ReadHexFile(*read.Bytes), HeadingWindows1251(), path);
    std::vector<std::string> errors, warnings;
    for (const auto& line : decode.Lines) warnings.push_back(LineFindingText(line));
    for (const auto& finding : decode.Region.Findings)
      (finding.Severity == fsError ? errors : warnings).push_back(FindingText(finding));
    if (!decode.Region.Settings) return {std::nullopt, failed + ":" + Lines(errors)};
    if (warnings.empty()) return {decode.Region.Settings, {}};
    return {decode.Region.Settings, "Настройки загружены из файла\n" + std::string(path) +
                                        ",\nно в нём:" + Lines(warnings)};
  } catch (const THexReadError& error) {
    return {std::nullopt, failed + ":\n" + HexErrorText(error)};
  } catch (const TFileRefusalError& error) {
    return {std::nullopt, failed + ":\n" + FileRefusalText(error.Refusal)};
  }
}

void WriteFirmwareFile(TToolkit& toolkit, TWindow& owner, const TEepromImage& image,
                       const std::string& path) {
  const auto read = ReadFileUtf8(path);
  if (!read.Bytes) return Tell(toolkit, owner, NotWritten(path) + ReadFailureText(read));
  const std::string& bytes = *read.Bytes;
  TFirmwarePatch patch;
  try {
    // Worked out whole before anything is written; the file is small.
    patch = PatchFirmware(ReadHexFile(bytes), image, tlDrop, path);
  } catch (const THexReadError& error) {
    return Tell(toolkit, owner, NotWritten(path) + HexErrorText(error));
  } catch (const TFileRefusalError& error) {
    return Tell(toolkit, owner, NotWritten(path) + FileRefusalText(error.Refusal));
  }
  if (patch.RegionUnchanged())
    return Tell(toolkit, owner,
                "В файле прошивки уже записаны эти настройки:\n" + path + "\nФайл не изменён.",
                mkInformation);
  const TFileWriting writing = toolkit.WritingOf(path);
  // A file that cannot be written is said so before any question.
  if (writing == fwDirect) {
    if (auto why = WhyNotWritable(path)) return Tell(toolkit, owner, NotWritten(path) + *why);
  }

  std::string question = "Записать настройки в файл прошивки?\n" + path +
                         "\nизменится строк: " + std::to_string(patch.RewrittenLines) +
                         ", добавится записей: " + std::to_string(patch.AddedRecords);
  if (patch.DroppedByteOrderMark)
    question += "\nМетка порядка байтов UTF-8 в начале файла будет удалена.";
  if (!patch.TextLines.empty())
    question += "\nСтроки, которые не являются записями Intel HEX, будут удалены: " +
                LineNumbersText(patch.TextLines) + ".";
  question += "\n" + OldVersionSentence(writing, path);
  if (!toolkit.AskYesNo(owner, question, WriteDialogTitle)) return;

  if (writing != fwDirect) {
    toolkit.WriteChosenFile(
        path, bytes, patch.Text(),
        [&toolkit, &owner, path, writing](const std::optional<TChosenFileFailure>& failure) {
          if (failure)
            return Tell(toolkit, owner, NotWritten(path) + ChosenFileFailureText(*failure));
          Tell(toolkit, owner, WrittenText(writing, path), mkInformation);
        });
    return;
  }
  if (auto failure = ReplaceKeepingBackup(path, bytes, patch.Text()))
    return Tell(toolkit, owner, NotWritten(path) + *failure);
  Tell(toolkit, owner, WrittenText(fwDirect, path), mkInformation);
}

}  // namespace weektimer
