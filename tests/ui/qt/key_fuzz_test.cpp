// The key fuzz of tests/ui/key_fuzz.h on the real Qt window: keys and
// pastes go to the line edits as key events, the boxes get mouse clicks,
// the weekday is chosen with the list's keys.
#include "tests/ui/key_fuzz.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <iterator>

#include "tests/ui/qt/window_fixture.h"
#include "tests/ui/recording_toolkit.h"

namespace weektimer::testing {
namespace {

// Drives the real window as a user would: every change goes in as Qt key or mouse events, and
// every reading comes from the widgets themselves or, for the saved code, from the file on disk.
class TQtFuzzWindow : public TFuzzWindow {
 public:
  // The process id in the file name keeps runs at the same time from overwriting each other's
  // saved code.
  TQtFuzzWindow()
      : window_(toolkit_),
        file_(
            QDir::temp()
                .filePath(QString("weektimer-fuzz-%1.txt").arg(QCoreApplication::applicationPid()))
                .toStdString()) {
    window_.Show();
    // The fuzz may type only once the intervals have had eight passes, waited for up to 5 s. A
    // constructor cannot use ASSERT, so a timeout is recorded and the run goes on.
    EXPECT_TRUE(QTest::qWaitFor([this] { return window_.PassCounts().FromIntervals >= 8; }, 5000));
    toolkit_.DialogAnswer = file_;
  }
  ~TQtFuzzWindow() override { std::remove(file_.c_str()); }

  void Keys(int field, const std::string& keys) override { TypeKeys(Edit(field), keys); }
  void Paste(int field, const std::string& text) override { TypeKeys(Edit(field), Pasted(text)); }
  void ClickDay(int panel, int weekday) override {
    QTest::mouseClick(CheckBox(window_.IntervalPanel(panel).DayBox(weekday)), Qt::LeftButton);
  }
  void ChooseWeekday(int index) override {
    QComboBox* list = ComboBox(window_.StartTimePanel().WeekdayList());
    // Home goes to entry 0 whatever was chosen before, so index 3 is Home and three times Down.
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(list, Qt::Key_Down);
  }

  TFuzzField Field(int field) override {
    const QLineEdit* edit = Edit(field);
    const int caret = edit->cursorPosition();
    // Without a selection selectionStart() gives -1, so the caret stands for both ends.
    if (!edit->hasSelectedText()) return {edit->text().toStdString(), caret, caret};
    return {edit->text().toStdString(), edit->selectionStart(), edit->selectionEnd()};
  }
  bool DayChecked(int panel, int weekday) override {
    return CheckBox(window_.IntervalPanel(panel).DayBox(weekday))->isChecked();
  }
  int Weekday() override {
    return ComboBox(window_.StartTimePanel().WeekdayList())->currentIndex();
  }
  std::string SummaryLine() override { return LineEdit(window_.CodeLine())->text().toStdString(); }
  std::string Save() override {
    QTest::mouseClick(qobject_cast<QPushButton*>(QtWidget(window_.SaveButton())), Qt::LeftButton);
    std::ifstream in(file_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  QLineEdit* Edit(int field) { return LineEdit(FuzzField(window_, field)); }

  // The window holds on to the toolkit, so the toolkit is declared first and destroyed last.
  TRecordingToolkit<TQtToolkit> toolkit_;
  TMainWindow window_;
  std::string file_;
};

TEST(KeyFuzz, FieldsSummaryAndSavedCodeFollowTheControlsAtEveryStep) {
  TModalGuard guard;
  RunKeyFuzzAsAsked([] { return std::make_unique<TQtFuzzWindow>(); });
}

}  // namespace
}  // namespace weektimer::testing
