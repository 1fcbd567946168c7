// What a screen reader hears of the Qt window: every widget in it has a
// name, read back through Qt's accessibility interface as an assistive
// technology reads it.
#include <QAccessible>
#include <QLabel>
#include <QPushButton>

#include "tests/ui/backend_driver.h"
#include "tests/ui/qt/window_fixture.h"
#include "ui/captions.h"
#include "ui/qt/qt_toolkit.h"

namespace weektimer::testing {
namespace {

std::string AccessibleText(QWidget* widget, QAccessible::Text kind) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  return accessible ? accessible->text(kind).toStdString() : std::string();
}

std::string AccessibleName(QWidget* widget) { return AccessibleText(widget, QAccessible::Name); }

// Part of a list's open popup, which is Qt's own.
bool InsideList(QWidget* widget) {
  for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
    if (qobject_cast<QComboBox*>(up)) return true;
  return false;
}

using QtAccessibleNamesTest = TBackendWindowTest;

TEST_F(QtAccessibleNamesTest, EveryWidgetOfTheWindowHasAName) {
  QWidget* window = QtWidget(window_->Window());
  const auto widgets = window->findChildren<QWidget*>();
  // The eight panels with their fields, boxes, labels and pictures at least.
  ASSERT_GT(widgets.size(), 8 * 25);
  for (QWidget* widget : widgets) {
    if (InsideList(widget)) continue;
    EXPECT_NE(AccessibleName(widget), "")
        << widget->metaObject()->className() << " at " << widget->x() << "," << widget->y()
        << " in " << widget->parentWidget()->metaObject()->className();
  }
  EXPECT_NE(AccessibleName(window), "");
}

TEST_F(QtAccessibleNamesTest, NamesSayWhatAndWhere) {
  auto& panel = window_->IntervalPanel(3);
  EXPECT_EQ(AccessibleName(LineEdit(panel.TimeField(ifOnHour))), "Интервал 3, включить в, часов");
  EXPECT_EQ(AccessibleName(CheckBox(panel.DayBox(3))), "Интервал 3, четверг");
  EXPECT_EQ(AccessibleName(QtWidget(panel.StatusPicture(stOnBeforeOff))),
            "Интервал 3: включение до отключения");
  // Qt names a list by its entry on Linux; what it is, it says in the description.
  EXPECT_EQ(
      AccessibleText(ComboBox(window_->StartTimePanel().WeekdayList()), QAccessible::Description),
      "Время при сбросе, день недели");
  EXPECT_EQ(AccessibleName(LineEdit(window_->CodeLine())), "Код EEPROM");
  // A button says its caption.
  EXPECT_EQ(AccessibleName(QtWidget(window_->WriteButton())), "Записать в файл прошивки…");
}

}  // namespace
}  // namespace weektimer::testing
