// What the Qt widgets make of the window's layout: the outer size with the
// frame, the fonts the system has for the ones named, the caption; and the
// read-only summary line, which still copies.
#include <QClipboard>
#include <QFontInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QTest>

#include "code_output/summary.h"
#include "settings/eeprom_image.h"
#include "tests/ui/backend_driver.h"
#include "tests/ui/qt/window_fixture.h"
#include "tests/ui/recording_toolkit.h"
#include "ui/qt/qt_toolkit.h"

namespace weektimer::testing {
namespace {

using QtWindowTest = TBackendWindowTest;

TEST_F(QtWindowTest, WindowHasItsFixedLayout) {
  QWidget* window = QtWidget(window_->Window());
  // The offscreen platform has a frame of its own: the outer size counts it.
  EXPECT_EQ(window->frameGeometry().size(), QSize(985, 460));
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  EXPECT_TRUE(window->windowTitle().endsWith(" " WEEKTIMER_WEB_ADDRESS_TEXT));
  EXPECT_TRUE(
      window->windowTitle().startsWith("Калькулятор для недельного таймера на 8 интервалов"));
  QLineEdit* codeLine = LineEdit(window_->CodeLine());
  EXPECT_TRUE(codeLine->isReadOnly());
  EXPECT_EQ(codeLine->geometry(), QRect(10, 360, 950, 25));
  // Arial Narrow, or its metric twin from fonts-liberation.
  EXPECT_TRUE(QFontInfo(codeLine->font()).family().contains("Narrow"))
      << QFontInfo(codeLine->font()).family().toStdString();
  auto* panel8 = qobject_cast<QGroupBox*>(
      LineEdit(window_->IntervalPanel(8).TimeField(ifOnHour))->parentWidget());
  ASSERT_NE(panel8, nullptr);
  EXPECT_EQ(panel8->geometry(), QRect(845, 10, 115, 295));
  EXPECT_EQ(panel8->title(), "Интервал 8");
  // The open and write buttons beside the save button, in its font.
  QWidget* save = QtWidget(window_->SaveButton());
  EXPECT_EQ(QtWidget(window_->OpenButton())->geometry(), QRect(265, 395, 170, 20));
  EXPECT_EQ(QtWidget(window_->WriteButton())->geometry(), QRect(445, 395, 215, 20));
  EXPECT_EQ(QtWidget(window_->OpenButton())->font(), save->font());
  EXPECT_EQ(QtWidget(window_->WriteButton())->font(), save->font());
}

// On a screen too small for the window at its scale factor (the test
// "...OnASmallScreen" runs it on a 1366 x 768 screen scaled by 1.5), the
// window is laid out at the largest scale at which it fits the work area,
// every control and font alike, and stands in the middle of it.
TEST_F(QtWindowTest, WindowTooLargeForTheScreenFitsItsWorkArea) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  if (area.width() >= 985 && area.height() >= 460) GTEST_SKIP() << "the window fits the screen";
  QWidget* window = QtWidget(window_->Window());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  const QRect outer = window->frameGeometry();
  EXPECT_TRUE(area.contains(outer))
      << outer.x() << "," << outer.y() << " " << outer.width() << "x" << outer.height();
  EXPECT_NEAR(outer.left() - area.left(), (area.width() - outer.width()) / 2.0, 1);
  EXPECT_NEAR(outer.top() - area.top(), (area.height() - outer.height()) / 2.0, 1);
  // The largest scale: one side fills the work area.
  EXPECT_TRUE(outer.width() >= area.width() - 1 || outer.height() >= area.height() - 1);
  const double scale = double(outer.width()) / 985;
  QLineEdit* codeLine = LineEdit(window_->CodeLine());
  EXPECT_NEAR(codeLine->x(), 10 * scale, 1);
  EXPECT_NEAR(codeLine->y(), 360 * scale, 1);
  EXPECT_NEAR(codeLine->width(), 950 * scale, 1);
  QWidget* write = QtWidget(window_->WriteButton());
  EXPECT_NEAR(write->geometry().right() + 1, 660 * scale, 1);
  EXPECT_NEAR(write->geometry().bottom() + 1, 415 * scale, 1);
  EXPECT_LE(write->geometry().bottom(), window->height());
  // Fonts are scaled too: the fields' Arial 9 points.
  QLineEdit* onHour = LineEdit(window_->IntervalPanel(1).TimeField(ifOnHour));
  EXPECT_NEAR(onHour->font().pointSizeF(), 9 * scale, 0.01);
}

TEST_F(QtWindowTest, FirstFocusIsIntervalOnesOnHourWithItsTextSelected) {
  QLineEdit* onHour = LineEdit(window_->IntervalPanel(1).TimeField(ifOnHour));
  EXPECT_EQ(QtWidget(window_->Window())->focusWidget(), onHour);
  EXPECT_EQ(onHour->selectedText(), "0");
  StartUp();
  TypeKeys(onHour, "7");
  TTimerSettings settings;
  settings.Intervals[0].OnHour = 7;
  EXPECT_EQ(window_->CodeLine().Text(), SummaryText(ValueTexts(settings)));
}

// The summary line is the last Tab stop: Shift+Tab from the first field
// reaches it with its whole text selected, and Ctrl+C copies it.
TEST_F(QtWindowTest, CodeLineIsTheLastTabStopItsTextSelected) {
  StartUp();
  QWidget* window = QtWidget(window_->Window());
  QLineEdit* codeLine = LineEdit(window_->CodeLine());
  QTest::keyClick(window->focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(window->focusWidget(), codeLine);
  EXPECT_EQ(codeLine->selectedText().toStdString(), window_->CodeLine().Text());
  QTest::keyClick(codeLine, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), window_->CodeLine().Text());
  QTest::keyClick(codeLine, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(window->focusWidget(), QtWidget(window_->WriteButton()));
}

// Enter and the keypad's Enter press the focused button, as Space does.
TEST_F(QtWindowTest, EnterPressesTheFocusedButton) {
  StartUp();
  auto& toolkit = static_cast<TRecordingToolkit<TQtToolkit>&>(driver_->Toolkit());
  toolkit.DialogAnswer.reset();  // every dialog cancelled
  toolkit.OpenAnswer.reset();
  QWidget* save = QtWidget(window_->SaveButton());
  save->setFocus(Qt::TabFocusReason);
  QTest::keyClick(save, Qt::Key_Return);
  EXPECT_EQ(toolkit.Dialogs.size(), 1u);
  QTest::keyClick(QtWidget(window_->OpenButton()), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(toolkit.OpenDialogs.size(), 1u);
  QTest::keyClick(QtWidget(window_->WriteButton()), Qt::Key_Return);
  EXPECT_EQ(toolkit.OpenDialogs.size(), 2u);
  // Enter with Ctrl, or in a field, presses nothing.
  QTest::keyClick(save, Qt::Key_Return, Qt::ControlModifier);
  QTest::keyClick(LineEdit(window_->IntervalPanel(1).TimeField(ifOnHour)), Qt::Key_Return);
  EXPECT_EQ(toolkit.Dialogs.size() + toolkit.OpenDialogs.size(), 3u);
}

TEST_F(QtWindowTest, CodeLineCopies) {
  StartUp();
  QLineEdit* codeLine = LineEdit(window_->CodeLine());
  QTest::keyClick(codeLine, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(codeLine, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), window_->CodeLine().Text());
}

}  // namespace
}  // namespace weektimer::testing
