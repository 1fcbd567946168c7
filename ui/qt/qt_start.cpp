#include "ui/qt/qt_start.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

namespace weektimer {

void PrepareQtApplication() {
  // Built in by ui/qt/CMakeLists.txt from Debian's qt6-translations-l10n.
  static QTranslator russian;
  if (russian.load(QStringLiteral(":/translations/qtbase_ru.qm")))
    QCoreApplication::installTranslator(&russian);
  // Dates and sizes in the file dialog as the translated words expect them.
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));

  // The file dialog saves its history, sizes and last folder to
  // QtProject.conf in the user's settings when it closes; no setting turns
  // that off. Below /dev/null no file can be made, and none is read.
  for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
    for (const auto scope : {QSettings::UserScope, QSettings::SystemScope})
      QSettings::setPath(format, scope, QStringLiteral("/dev/null"));
}

}  // namespace weektimer
