// weektimer-calc as its main() starts it, telling when the window is shown
// and when the eight start-up passes have filled in the defaults, then
// ending. bench/run reads the two lines as they come and times them from
// the moment it started the process; its peak memory is the window's after
// start-up.
#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "ui/main_window.h"
#include "ui/qt/qt_toolkit.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  weektimer::TQtToolkit toolkit;
  weektimer::TMainWindow window(toolkit);
  window.Show();
  QCoreApplication::processEvents();  // the show and the first paint
  std::printf("shown\n");
  std::fflush(stdout);
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (window.PassCounts().FromIntervals < 8) return;
    std::printf("complete\n");
    std::fflush(stdout);
    QCoreApplication::quit();
  });
  poll.start(1);
  return QApplication::exec();
}
