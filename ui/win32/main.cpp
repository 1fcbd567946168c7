// weektimer-calc.exe: the calculator window on Windows.
#include <string>
#include <vector>

#include "ui/program.h"
#include "ui/win32/win32_start.h"
#include "ui/win32/win32_toolkit.h"

// The wide entry point; the arguments are read from the command line itself
// (ProgramArguments), not from the C runtime's parse of it.
int wmain(int, wchar_t**) {
  weektimer::MarkRunning();
  // Before the program leaves its start folder, which relative names need.
  const std::vector<std::string> arguments = weektimer::ProgramArguments();
  weektimer::LeaveProgramFolder();
  weektimer::TWin32Toolkit toolkit;
  return weektimer::RunProgram(toolkit, arguments);
}
