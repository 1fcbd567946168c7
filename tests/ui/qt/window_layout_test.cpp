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

// Tab passes the summary line over; a click still gives it the focus.
TEST_F(QtWindowTest, CodeLineTakesTheFocusByClickOnly) {
  EXPECT_EQ(LineEdit(window_->CodeLine())->focusPolicy(), Qt::ClickFocus);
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
