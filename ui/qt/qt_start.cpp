#include "ui/qt/qt_start.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

namespace weektimer {

std::optional<std::string> NoDisplayMessage() {
  auto given = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  // Another platform (offscreen, vnc, eglfs) chosen by the user needs none.
  const char* platformVariable = std::getenv("QT_QPA_PLATFORM");
  const std::string_view platform = platformVariable ? platformVariable : "";
  if (!platform.empty() && !platform.starts_with("xcb") && !platform.starts_with("wayland"))
    return std::nullopt;
  if (given("DISPLAY") || given("WAYLAND_DISPLAY")) return std::nullopt;
  return "weektimer-calc: no graphical display (DISPLAY and WAYLAND_DISPLAY are unset); "
         "the command line is weektimer";
}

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

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    // An empty name stays empty, and so does a relative one where the
    // current folder is gone: the load then says there is no such file.
    std::error_code error;
    const auto absolute = std::filesystem::absolute(argument, error);
    if (!argument.empty() && !error) argument = absolute.string();
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

void LeaveProgramFolder() {
  const QFileInfo current(QDir::currentPath());
  const QFileInfo program(QCoreApplication::applicationDirPath());
  if (current.canonicalFilePath() != program.canonicalFilePath() && current.isWritable()) return;
  QDir::setCurrent(QDir::homePath());
}

}  // namespace weektimer
