/*
 * Moves settings between the window and a firmware or code file in both directions. Loading goes
 * from the bytes through the hex reader and the decoder to settings plus one message. Writing
 * reads the file afresh, works out the patched text in memory, and reaches the disk or the toolkit
 * only after the refusals and a yes/no question are behind it. No state is kept between calls: the
 * bytes read before the question travel with the patch to the write, which needs them to notice a
 * file that changed meanwhile. What the reader and the decoder throw is caught here and becomes
 * message text.
 */
#include "ui/firmware_file.h"

#include "code_output/code_text.h"
#include "files/file_reader.h"
#include "firmware/file_refusal.h"
#include "firmware/firmware_decode.h"
#include "firmware/firmware_patch.h"
#include "firmware/hex_reader.h"
#include "ui/file_replacement.h"
#include "ui/firmware_messages.h"

namespace weektimer {

namespace {

// Every line gets its newline in front, so the result attaches straight to a heading that ends in
// ":" and an empty list adds nothing.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += "\n" + line;
  return text;
}

void Tell(TToolkit& toolkit, TWindow& owner, const std::string& text, TMessageKind kind = mkError) {
  toolkit.ShowMessage(&owner, text, WriteDialogTitle, kind);
}

// A firmware or code file the user chose, within what the command line
// reads of one.
TFileRead ReadFirmwareFile(std::string_view path) {
  // A file over a limit comes back without Bytes, so callers test that first and let
  // ReadFailureText word the reason.
  return ReadFileUtf8(path, {MaxFirmwareSize, MaxHexLineLength});
}

// Ends in a newline, so callers append the reason directly.
std::string NotWritten(std::string_view path) {
  return "Файл прошивки не записан:\n" + std::string(path) + "\n";
}

// What the window says once the settings are in the file, or in its copy.
std::string WrittenText(TFileWriting writing, const std::string& path) {
  const std::string name = FileNameOf(path);
  switch (writing) {
    // The direct write leaves the switch for the text at the end, the one that names a kept
    // backup; the other two ways make none and say what the user has instead.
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

// After "Да": the patched file in place of the one asked about, which is
// kept as the backup, or handed whole to a toolkit that writes it itself.
void Write(TToolkit& toolkit, TWindow& owner, TFileWriting writing, const std::string& path,
           const std::string& bytes, const TFirmwarePatch& patch) {
  // The toolkit does this write itself, so ReplaceKeepingBackup is not involved and the outcome
  // arrives through the callback. That may run after this function has returned: path is captured
  // by value for that reason, while toolkit and owner are captured by reference and must outlive
  // it.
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
  // These are the bytes read before the question. The file is read once more in there, and if it
  // no longer equals them nothing is replaced.
  if (auto failure = ReplaceKeepingBackup(path, bytes, patch.Text()))
    return Tell(toolkit, owner, NotWritten(path) + *failure);
  Tell(toolkit, owner, WrittenText(fwDirect, path), mkInformation);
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
  // The loaded file's folder takes precedence over the last dialog's. An empty folder, as for a
  // bare file name, becomes ".", the current directory.
  if (!state.LoadedFile.empty()) {
    const std::string folder = FolderOf(state.LoadedFile);
    settings.InitialFolder = folder.empty() ? "." : folder;
    // A code file is no firmware: its folder, but no name that Enter takes.
    if (state.LoadedFirmware) settings.InitialFileName = FileNameOf(state.LoadedFile);
  }
  return settings;
}

// Returns either settings, with warnings if there are any, or no settings and the reason. Both
// kinds of exception end as a message, so a malformed file does not throw at the caller.
TSettingsFile ReadSettingsFile(std::string_view path) {
  const std::string failed = "Настройки не загружены из файла\n" + std::string(path);
  const auto read = ReadFirmwareFile(path);
  if (!read.Bytes) return {std::nullopt, failed + ":\n" + ReadFailureText(read)};
  try {
    const auto decode = DecodeFirmwareFile(ReadHexFile(*read.Bytes), HeadingWindows1251(), path);
    std::vector<std::string> errors, warnings;
    // Line findings are warnings whatever their kind and do not stop the load; findings in the
    // EEPROM region are sorted by severity.
    for (const auto& line : decode.Lines) warnings.push_back(LineFindingText(line));
    for (const auto& finding : decode.Region.Findings)
      (finding.Severity == fsError ? errors : warnings).push_back(FindingText(finding));
    // Without settings only the errors are shown: warnings gathered so far are dropped, since they
    // would not explain the failure.
    if (!decode.Region.Settings) return {std::nullopt, failed + ":" + Lines(errors)};
    // Judged from the same bytes that were decoded, so the flag and the settings describe one
    // version of the file.
    const bool firmware = HoldsFirmware(*read.Bytes);
    if (warnings.empty()) return {decode.Region.Settings, {}, firmware};
    return {decode.Region.Settings,
            "Настройки загружены из файла\n" + std::string(path) + ",\nно в нём:" + Lines(warnings),
            firmware};
  } catch (const THexReadError& error) {
    return {std::nullopt, failed + ":\n" + HexErrorText(error)};
  } catch (const TFileRefusalError& error) {
    return {std::nullopt, failed + ":\n" + FileRefusalText(error.Refusal)};
  }
}

// The steps run from those that need no answer to the one that changes something: read, patch in
// memory, stop if nothing would change, check that writing is possible, ask, write. Each early
// return leaves the file untouched.
void WriteFirmwareFile(TToolkit& toolkit, TWindow& owner, const TEepromImage& image,
                       const std::string& path) {
  const auto read = ReadFirmwareFile(path);
  if (!read.Bytes) return Tell(toolkit, owner, NotWritten(path) + ReadFailureText(read));
  const std::string& bytes = *read.Bytes;
  TFirmwarePatch patch;
  // tlDrop leaves lines that are no records out of the patched text. Their numbers stay in
  // patch.TextLines, from which the questions below announce the loss.
  try {
    // Worked out whole before anything is written; the file is small.
    patch = PatchFirmware(ReadHexFile(bytes), image, tlDrop, path);
  } catch (const THexReadError& error) {
    return Tell(toolkit, owner, NotWritten(path) + HexErrorText(error));
  } catch (const TFileRefusalError& error) {
    return Tell(toolkit, owner, NotWritten(path) + FileRefusalText(error.Refusal));
  }
  // Equal settings end it here even if the patch would also have dropped text lines or a byte
  // order mark: those alone are no reason to rewrite the file.
  if (patch.RegionUnchanged())
    return Tell(toolkit, owner,
                "В файле прошивки уже записаны эти настройки:\n" + path + "\nФайл не изменён.",
                mkInformation);
  const TFileWriting writing = toolkit.WritingOf(path);
  // A file that cannot be written is said so before any question.
  if (writing == fwDirect) {
    // Covers the backup path too, because a direct write has to create or replace that file first.
    if (auto why = WhyNotWritable(path)) return Tell(toolkit, owner, NotWritten(path) + *why);
  }

  if (!HoldsFirmware(bytes)) {
    // Chosen by mistake, most likely the code file the settings came from:
    // the write would leave only the EEPROM records and drop its heading.
    const bool heading = !patch.TextLines.empty();
    const std::string question =
        path + " — это файл кода, а не прошивка: в нём нет ничего, кроме записей EEPROM" +
        (heading ? " и заголовка" : "") + ".\nВсё равно записать в него настройки?" +
        (heading ? " Заголовок будет удалён." : "") +
        "\nЧтобы записать настройки в прошивку, выберите её файл.\n" +
        OldVersionSentence(writing, path);
    // "Нет" is the default here, unlike in the question for a real firmware below, so a hasty
    // Enter does not overwrite a code file.
    if (!toolkit.AskYesNoDefaultNo(owner, question, WriteDialogTitle)) return;
    return Write(toolkit, owner, writing, path, bytes, patch);
  }
  std::string question = "Записать настройки в файл прошивки?\n" + path +
                         "\nизменится строк: " + std::to_string(patch.RewrittenLines) +
                         ", добавится записей: " + std::to_string(patch.AddedRecords);
  // Whatever the patch removes besides rewriting records is named in the question, so the user
  // agrees to it before it is lost.
  if (patch.DroppedByteOrderMark)
    question += "\nМетка порядка байтов UTF-8 в начале файла будет удалена.";
  if (!patch.TextLines.empty())
    question += "\nСтроки, которые не являются записями Intel HEX, будут удалены: " +
                LineNumbersText(patch.TextLines) + ".";
  question += "\n" + OldVersionSentence(writing, path);
  if (!toolkit.AskYesNo(owner, question, WriteDialogTitle)) return;
  Write(toolkit, owner, writing, path, bytes, patch);
}

}  // namespace weektimer
