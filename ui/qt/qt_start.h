// What the window's Qt application needs before its first widget.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace weektimer {

// Where the platform Qt would start needs a display and none is given: the
// one line that says so, or nothing. Qt itself would abort the program with
// a hint to reinstall it. Call before the QApplication is made.
std::optional<std::string> NoDisplayMessage();

// Qt's own texts (dialog labels and buttons, the overwrite question, the
// entry fields' context menus) in Russian, whatever the system's language,
// from the translation built into the program; and Qt's user settings (the
// file dialog's history) sent where nothing can be written, for the program
// keeps nothing between runs. Call once, after the QApplication is made.
void PrepareQtApplication();

// The program's arguments after the QApplication took its own out of
// `argv`, as the system gave their bytes (a name need not be UTF-8 to open),
// each relative name made absolute against the current folder: the file the
// program is started with stays the same file when LeaveProgramFolder moves.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// The dialogs first open in the current folder. Started where the user
// cannot save (the program's own folder, or one not writable), the program
// moves to the home folder first. Call after the QApplication is made.
void LeaveProgramFolder();

}  // namespace weektimer
