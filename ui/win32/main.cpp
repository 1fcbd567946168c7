// weektimer-calc.exe: the calculator window on Windows.
#include <string>
#include <vector>

#include "ui/program.h"
#include "ui/win32/win32_start.h"
#include "ui/win32/win32_toolkit.h"

// The wide entry point: arguments arrive as Windows has them, whatever the
// code page.
int wmain(int argc, wchar_t** argv) {
  weektimer::MarkRunning();
  weektimer::LeaveProgramFolder();
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(weektimer::Utf8Text(argv[i]));
  weektimer::TWin32Toolkit toolkit;
  return weektimer::RunProgram(toolkit, arguments);
}
