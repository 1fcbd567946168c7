// weektimer-calc: the calculator window.
#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "ui/program.h"
#include "ui/qt/qt_start.h"
#include "ui/qt/qt_toolkit.h"

int main(int argc, char** argv) {
  // Also for "/ih", whose message box needs a display too.
  if (const auto message = weektimer::NoDisplayMessage()) {
    std::fprintf(stderr, "%s\n", message->c_str());
    return 1;
  }
  QApplication application(argc, argv);
  weektimer::PrepareQtApplication();
  // Before the program leaves its start folder, which relative names need.
  const std::vector<std::string> arguments = weektimer::ProgramArguments(argc, argv);
  weektimer::LeaveProgramFolder();
  weektimer::TQtToolkit toolkit;
  return weektimer::RunProgram(toolkit, arguments);
}
