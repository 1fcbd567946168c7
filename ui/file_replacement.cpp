#include "ui/file_replacement.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "firmware/eeprom_region.h"
#include "firmware/file_refusal.h"
#include "firmware/hex_reader.h"
#include "ui/firmware_messages.h"

namespace weektimer {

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

std::string ReadFailureText(const TFileRead& read) {
  if (read.Missing) return "такого файла нет";
  if (read.Fault == ffTooLarge) return FirmwareTooLargeText(read.Size);
  if (read.Fault == ffOther) return read.Reason;
  if (read.Fault == ffNoPermission) return "нет прав на чтение";
  TWriteFailure failure;
  failure.Fault = read.Fault;
  failure.Reason = read.Reason;
  return FailureText(failure);
}

bool HoldsFirmware(std::string_view bytes) {
  try {
    const THexFile file = ReadHexFile(bytes);
    for (const auto& line : file.Lines()) {
      const auto& record = line.Record;
      if (!record || record->Type != rtData) continue;
      for (std::size_t at = 0; at < record->Data.size(); ++at)
        if (!InEepromRegion(record->ByteAddress(at))) return true;
    }
  } catch (const THexReadError&) {
    // Not Intel HEX at all: no firmware a tool could load.
  } catch (const TFileRefusalError&) {
    // Empty, or no record among its first lines.
  }
  return false;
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
  // As protected as the file it keeps.
  if (auto failure = SaveCopyUtf8(backup, oldBytes, path))
    return backup + ": " + FailureText(*failure);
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

}  // namespace weektimer
