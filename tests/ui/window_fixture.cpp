/*
 * Builds the calculator's main window on real Qt widgets and drives it with simulated keys. The
 * toolkit counts the windows and message loops it is asked for, while a timer reports and closes
 * stray modal windows. StartUp lets Qt's events run until the start-up passes are done; what the
 * window then shows can be compared with texts computed from plain settings without any window.
 */
#include "tests/ui/window_fixture.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "code_output/summary.h"

namespace weektimer::testing {

std::unique_ptr<TWindow> TTestToolkit::CreateMainWindow(const TWindowSettings& settings) {
  ++WindowsCreated;
  return TQtToolkit::CreateMainWindow(settings);
}

int TTestToolkit::RunMessageLoop() {
  ++MessageLoops;
  // Returns at once, so code that starts the loop does not block the test.
  return 0;
}

TModalGuard::TModalGuard() {
  QObject::connect(&timer_, &QTimer::timeout, &timer_, [] {
    // A dialog's own event loop still delivers this timer, so a blocking dialog is closed after
    // about 50 ms and its caller goes on.
    if (QWidget* modal = QApplication::activeModalWidget()) {
      ADD_FAILURE() << "unexpected modal window: " << modal->windowTitle().toStdString();
      modal->close();
    }
  });
  timer_.start(50);
}

void TypeKeys(QWidget* widget, std::string_view keys) {
  for (char key : keys) {
    switch (key) {
      case KeyBackspace:
        QTest::keyClick(widget, Qt::Key_Backspace);
        break;
      case KeyDelete:
        QTest::keyClick(widget, Qt::Key_Delete);
        break;
      case KeySelectAll:
        QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
        break;
      case KeyHome:
        QTest::keyClick(widget, Qt::Key_Home);
        break;
      case KeyEnd:
        QTest::keyClick(widget, Qt::Key_End);
        break;
      case KeyLeft:
        QTest::keyClick(widget, Qt::Key_Left);
        break;
      case KeyRight:
        QTest::keyClick(widget, Qt::Key_Right);
        break;
      default:
        QTest::keyClicks(widget, QString(QChar(key)));
        break;
    }
  }
}

QLineEdit* LineEdit(TEntryField& field) { return qobject_cast<QLineEdit*>(QtWidget(field)); }
QLineEdit* LineEdit(TNumberField& field) { return LineEdit(field.Field()); }
QCheckBox* CheckBox(TCheckBox& box) { return qobject_cast<QCheckBox*>(QtWidget(box)); }
QComboBox* ComboBox(TDropDownList& list) { return qobject_cast<QComboBox*>(QtWidget(list)); }

// toolkit_ is declared before window_, so it exists when the window is built and outlives it.
TWindowTest::TWindowTest() : window_(std::make_unique<TMainWindow>(toolkit_)) { window_->Show(); }

void TWindowTest::StartUp() {
  ASSERT_TRUE(QTest::qWaitFor([this] { return window_->PassCounts().FromIntervals >= 8; }, 5000));
}

std::string TWindowTest::SummaryOf(const TTimerSettings& settings) {
  return SummaryText(ValueTexts(settings));
}

std::vector<std::string> TWindowTest::CodeOf(const TTimerSettings& settings) {
  return MakeCode(BuildEepromImage(settings)).Lines();
}

}  // namespace weektimer::testing
