// weektimer-calc: the calculator window.
#include <QApplication>
#include <string>
#include <vector>

#include "ui/program.h"
#include "ui/qt/qt_start.h"
#include "ui/qt/qt_toolkit.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  weektimer::PrepareQtApplication();
  std::vector<std::string> arguments;
  for (const QString& argument : QApplication::arguments().mid(1))
    arguments.push_back(argument.toStdString());
  weektimer::TQtToolkit toolkit;
  return weektimer::RunProgram(toolkit, arguments);
}
