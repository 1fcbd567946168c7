// What the command writes to a console on Windows.
#pragma once

namespace weektimer {

// On Windows: standard output and standard error that are a console get
// their text through WriteConsoleW, so that names in any script show as
// they are; to a file or a pipe the bytes go as they are (UTF-8, and the
// code text's Windows-1251 heading). Elsewhere it does nothing.
#ifdef _WIN32
void UseConsoleText();
#else
inline void UseConsoleText() {}
#endif

}  // namespace weektimer
