// What weektimer-calc.exe does before its window: what the installer and the
// dialogs need of the program's start.
#pragma once

#include <string>
#include <vector>

namespace weektimer {

// The program's arguments in UTF-8, read from the system's UTF-16 command
// line as Explorer writes it for a file dropped onto the program or chosen
// with "Open with" (any script, any length, no wildcard expansion), each
// made a full path against the current folder, so that it names the same
// file after LeaveProgramFolder. The first argument exactly "/ih" stays as
// it is.
std::vector<std::string> ProgramArguments();

// Holds, until the program ends, the named mutex by which the installer
// and the uninstaller know that a program of ours runs (they refuse to
// replace or remove it then). Any session's, any user's.
void MarkRunning();

// The dialogs first open in the current folder. Started where the user
// cannot save (the program's own folder, which a Start-menu shortcut or
// the installer's last page gives it, or one not writable), the program
// moves to the user's Documents first.
void LeaveProgramFolder();

}  // namespace weektimer
