// The mark by which the installer knows that weektimer.exe runs.
#pragma once

namespace weektimer {

// On Windows: holds, until the program ends, the named mutex that the
// installer and the uninstaller look for before they replace or remove the
// programs. Elsewhere it does nothing.
#ifdef _WIN32
void MarkRunning();
#else
inline void MarkRunning() {}
#endif

}  // namespace weektimer
