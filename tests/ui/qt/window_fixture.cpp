/*
 * Turns test input into Qt events and finds the Qt widget behind a control of the layer. Key
 * sequences are split into keys and an optional paste, and the paste goes through the real
 * clipboard. The guard works by a timer, so it acts only while an event loop runs, as a modal
 * window's own does.
 */
#include "tests/ui/qt/window_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QWidget>

#include "tests/ui/key_sequence.h"

namespace weektimer::testing {

TModalGuard::TModalGuard() {
  QObject::connect(&timer_, &QTimer::timeout, &timer_, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      // A nonfatal failure, so the next line still runs and closes the window, which lets the
      // blocked call return.
      ADD_FAILURE() << "unexpected modal window: " << modal->windowTitle().toStdString();
      modal->close();
    }
  });
  timer_.start(50);
}

void TypeKeys(QWidget* widget, std::string_view sequence) {
  const TKeysAndPaste split = SplitPaste(sequence);
  for (char key : split.Keys) {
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
  // The paste comes after all the keys, so a select-all among them makes it replace the field's
  // text.
  if (split.Pastes) {
    QGuiApplication::clipboard()->setText(
        QString::fromUtf8(split.Paste.data(), static_cast<qsizetype>(split.Paste.size())));
    QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
  }
}

// Null if the widget behind the control is of another class, as in the casts below.
QLineEdit* LineEdit(TEntryField& field) { return qobject_cast<QLineEdit*>(QtWidget(field)); }
QLineEdit* LineEdit(TNumberField& field) { return LineEdit(field.Field()); }
QCheckBox* CheckBox(TCheckBox& box) { return qobject_cast<QCheckBox*>(QtWidget(box)); }
QComboBox* ComboBox(TDropDownList& list) { return qobject_cast<QComboBox*>(QtWidget(list)); }

}  // namespace weektimer::testing
