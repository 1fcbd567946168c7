// Opening a firmware or code file into the window, and writing the window's
// settings into a firmware file, on the engine of `weektimer decode` and
// `weektimer patch`.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/eeprom_image.h"
#include "ui/save_code.h"
#include "ui/toolkit/toolkit.h"

namespace weektimer {

constexpr std::string_view OpenDialogTitle = "Загрузка конфигурации";
constexpr std::string_view WriteDialogTitle = "Запись в файл прошивки";

// The dialogs as they open now, in the folder the last dialog left.
TOpenDialogSettings OpenDialogSettings(const TSaveState& state);
TOpenDialogSettings WriteDialogSettings(const TSaveState& state);

struct TSettingsFile {
  std::optional<TTimerSettings> Settings;  // nothing when the file has an error
  // The message to show: the errors when there are no settings, else the
  // warnings; empty when there is nothing to say.
  std::string Message;
  // Whether the file holds more than the EEPROM records: a firmware, which
  // the write dialog offers next, not a code file.
  bool Firmware = false;
};

// The settings of a firmware or code file, read and decoded as `weektimer
// decode` does, with what is wrong in it in Russian, naming the file.
TSettingsFile ReadSettingsFile(std::string_view path);

// The write button after the dialog: works the patch out, asks, then keeps
// the old file as PATH.bak and writes the patched file atomically. A file
// that cannot be written is refused before the question, and a code file
// (nothing but the EEPROM records) is asked about in words of its own, "Нет"
// the default. On any failure both files stay as they were and a message
// says why. A file only the toolkit can write (a browser's) is handed to it
// whole, with what was read from it, and the message comes once the toolkit
// is done.
void WriteFirmwareFile(TToolkit& toolkit, TWindow& owner, const TEepromImage& image,
                       const std::string& path);

}  // namespace weektimer
