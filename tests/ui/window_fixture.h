// The calculator window on real Qt widgets, with the dialogs replaced: the
// save dialog answers with a path the test chose, message boxes are
// recorded, and any modal window that still turns up fails the test and is
// closed instead of blocking it.
#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "settings/eeprom_image.h"
#include "tests/ui/recording_toolkit.h"
#include "tests/ui/typing_cases.h"
#include "ui/main_window.h"
#include "ui/qt/qt_toolkit.h"

namespace weektimer::testing {

class TTestToolkit : public TRecordingToolkit<TQtToolkit> {
 public:
  int WindowsCreated = 0;
  int MessageLoops = 0;

  std::unique_ptr<TWindow> CreateMainWindow(const TWindowSettings& settings) override;
  int RunMessageLoop() override;
};

// Fails the running test on any modal window and closes it.
class TModalGuard {
 public:
  TModalGuard();

 private:
  QTimer timer_;
};

// Types a key sequence of tests/ui/typing_cases.h.
void TypeKeys(QWidget* widget, std::string_view keys);

QLineEdit* LineEdit(TEntryField& field);
QLineEdit* LineEdit(TNumberField& field);
QCheckBox* CheckBox(TCheckBox& box);
QComboBox* ComboBox(TDropDownList& list);

class TWindowTest : public ::testing::Test {
 protected:
  TWindowTest();
  // Waits for the start-up timers: eight interval passes.
  void StartUp();

  std::string SummaryLine() { return window_->CodeLine().Text(); }
  std::vector<std::string> CodeLines() { return window_->Code().Lines(); }
  // The summary and the code of these settings, from the core.
  static std::string SummaryOf(const TTimerSettings& settings);
  static std::vector<std::string> CodeOf(const TTimerSettings& settings);

  TModalGuard guard_;
  TTestToolkit toolkit_;
  std::unique_ptr<TMainWindow> window_;
};

}  // namespace weektimer::testing
