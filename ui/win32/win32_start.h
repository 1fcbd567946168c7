// What weektimer-calc.exe does before its window: what the installer and the
// dialogs need of the program's start.
#pragma once

namespace weektimer {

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
