// The shared backend tests on Qt widgets.
#include <QTest>

#include "tests/ui/backend_driver.h"
#include "tests/ui/qt/window_fixture.h"
#include "tests/ui/recording_toolkit.h"

namespace weektimer::testing {

namespace {

// The next widget that Tab gives the focus to.
QWidget* NextTabStop(QWidget* widget) {
  // The focus chain is a ring, so when nothing else takes Tab the walk comes back to `widget` and
  // returns it. The bit test accepts StrongFocus and WheelFocus too, which include TabFocus, and
  // passes over ClickFocus.
  QWidget* next = widget->nextInFocusChain();
  while (next != widget && !(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
  return next;
}

class TQtDriver : public TBackendDriver {
 public:
  TToolkit& Toolkit() override { return toolkit_; }
  void TypeKeys(TEntryField& field, std::string_view keys) override {
    // The member TypeKeys hides the free function of the same name, so the call is qualified.
    testing::TypeKeys(LineEdit(field), keys);
  }
  TShownField Shown(TEntryField& field) override {
    const QLineEdit* edit = LineEdit(field);
    return {edit->text().toStdString(), edit->cursorPosition(), edit->selectedText().toStdString()};
  }
  void Click(TCheckBox& box) override { QTest::mouseClick(CheckBox(box), Qt::LeftButton); }
  void ChooseFirstByKey(TDropDownList& list) override {
    QTest::keyClick(ComboBox(list), Qt::Key_Home);
  }
  bool RunLoopUntil(const std::function<bool()>& done, int milliseconds) override {
    // Events are handled while it waits; false means the time ran out first.
    return QTest::qWaitFor(done, milliseconds);
  }
  bool TabMoves(TControl& from, TControl& to) override {
    return NextTabStop(QtWidget(from)) == QtWidget(to);
  }

 private:
  // Watches for as long as the driver lives, so an unexpected modal window fails the running test.
  TModalGuard guard_;
  TRecordingToolkit<TQtToolkit> toolkit_;
};

}  // namespace

std::unique_ptr<TBackendDriver> MakeBackendDriver() { return std::make_unique<TQtDriver>(); }

}  // namespace weektimer::testing
