#include "ui/file_replacement.h"

#include "firmware/eeprom_region.h"
#include "firmware/file_refusal.h"
#include "firmware/hex_reader.h"

namespace weektimer {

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
  if (!again.Bytes || *again.Bytes != oldBytes) return std::string(FileChangedMeanwhileText);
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
    if (restored) text += BackupNotRestoredText(backup, *restored);
    return text;
  }
  return std::nullopt;
}

}  // namespace weektimer
