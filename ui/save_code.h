// Saving the EEPROM code to a file the user chooses.
#pragma once

#include <string>
#include <string_view>

#include "code_output/code_text.h"
#include "ui/toolkit/toolkit.h"

namespace weektimer {

constexpr std::string_view SaveDialogTitle = "Сохранение конфигурации";
constexpr std::string_view SaveFailedTitle = "Ошибка сохранения";

// What the window keeps between saves; names in UTF-8.
struct TSaveState {
  std::string Folder = ".";     // offered by the next dialog
  std::string LoadedFile;       // the file the settings were last loaded from; empty: none
  bool LoadedFirmware = false;  // whether that file holds a firmware, not only a code file
};

// The folder part of a path the dialog returned; empty for a bare name.
std::string FolderOf(std::string_view path);
// The part after the folder: the file's own name.
std::string FileNameOf(std::string_view path);

// The sentence of a question about replacing `path` that says what becomes
// of its old content: kept as PATH.bak, or, where only the browser writes
// the file, that no backup is made, or that a copy is downloaded instead.
std::string OldVersionSentence(TFileWriting writing, const std::string& path);

// Why the browser did not write a chosen file, in the window's words.
std::string ChosenFileFailureText(const TChosenFileFailure& failure);

// The save dialog as it opens now: the remembered folder and, every time,
// the default name.
TSaveDialogSettings SaveDialogSettings(const TSaveState& state);

// Runs the save of the save button: nothing at all while `code` is still
// empty (no rebuild has completed); otherwise the dialog, then the code's
// text written whole or not at all. A failed write is shown in a message box
// that names the file and the reason, and an existing file keeps its content.
void SaveCode(TToolkit& toolkit, TWindow& owner, const TEepromCode& code, TSaveState& state);

}  // namespace weektimer
