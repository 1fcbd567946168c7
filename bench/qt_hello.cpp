// The least a Qt Widgets window costs to start: one window with one label,
// shown as weektimer_startup_probe shows ours, then ended. bench/run times
// its "shown" line as it times the probe's.
#include <QApplication>
#include <QLabel>
#include <cstdio>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QLabel label("Привет");
  label.show();
  QCoreApplication::processEvents();  // the show and the first paint
  std::printf("shown\n");
  std::fflush(stdout);
  return 0;
}
