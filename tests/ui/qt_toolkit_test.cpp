// The Qt backend keeps the layer's promises about notifications.
#include <gtest/gtest-spi.h>

#include <QApplication>
#include <QDropEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "tests/support/files.h"
#include "tests/ui/window_fixture.h"

namespace weektimer::testing {
namespace {

class QtToolkitTest : public ::testing::Test {
 protected:
  QtToolkitTest() : window_(toolkit_.CreateMainWindow({"test", "ICON0", {300, 200}, 0, 0, {}})) {}
  // Must stay above window_: members are initialised in this order, and the constructor makes the
  // window through the toolkit.
  TQtToolkit toolkit_;
  std::unique_ptr<TWindow> window_;
};

TEST_F(QtToolkitTest, EntryFieldReportsEveryWriteAndEveryKey) {
  auto field = toolkit_.CreateEntryField(*window_, {{0, 0, 50, 20}, "0", {}, taCenter, 3, false});
  std::vector<std::string> seen;
  // Reads the field back instead of taking an argument, so the new text must already be in place
  // when the handler is called.
  field->SetOnTextChanged([&] { seen.push_back(field->Text()); });

  field->SetText("0");  // the same text: Qt alone would stay quiet
  field->SetText("12");
  // The write before left the cursor at the end, so the key is added to "12" and the handler sees
  // "123".
  QTest::keyClicks(LineEdit(*field), "3");
  EXPECT_EQ(seen, (std::vector<std::string>{"0", "12", "123"}));
}

TEST_F(QtToolkitTest, WriteInsideHandlerIsHandledNestedBeforeTheWriteReturns) {
  auto field = toolkit_.CreateEntryField(*window_, {{0, 0, 50, 20}, "", {}, taLeft, 0, false});
  std::vector<std::string> events;
  field->SetOnTextChanged([&] {
    events.push_back("enter " + field->Text());
    // The inner write calls this same handler again before SetText returns; that call sees "59",
    // fails this test, and so ends the nesting.
    if (field->Text() == "99") field->SetText("59");
    events.push_back("leave " + field->Text());
  });
  field->SetText("99");
  // The outer call enters with "99", the nested one enters and leaves with "59", and the outer one
  // then also leaves with "59", because it reads the field afresh.
  EXPECT_EQ(events, (std::vector<std::string>{"enter 99", "enter 59", "leave 59", "leave 59"}));
}

TEST_F(QtToolkitTest, ProgramWritesToBoxesAndListsRaiseNothing) {
  auto box = toolkit_.CreateCheckBox(*window_, {{0, 30, 15, 20}, "", {}, false});
  auto list = toolkit_.CreateDropDownList(*window_, {{0, 60, 100, 21}, {"a", "b", "c"}, 0, {}});
  std::vector<int> clicks, choices;
  box->SetOnClicked([&](bool checked) { clicks.push_back(checked); });
  list->SetOnChosen([&](int index) { choices.push_back(index); });
  window_->Show();

  // Both writes change the state, so the silence checked below is not just that of a write without
  // effect.
  box->SetChecked(true);
  list->SetSelected(2);
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(choices.empty());

  // The program's write left the box checked, so this click unchecks it and reports false.
  QTest::mouseClick(CheckBox(*box), Qt::LeftButton);
  // The list stands at index 2, so Home is a real change, to index 0.
  QTest::keyClick(ComboBox(*list), Qt::Key_Home);
  EXPECT_EQ(clicks, (std::vector<int>{false}));
  EXPECT_EQ(choices, (std::vector<int>{0}));
}

TEST_F(QtToolkitTest, OneShotTimerFiresOnceFromTheMessageLoop) {
  int fired = 0;
  auto timer = toolkit_.CreateOneShotTimer(10, [&] { ++fired; });
  EXPECT_TRUE(timer->Pending());
  EXPECT_EQ(fired, 0);  // not before the loop runs
  // Ten times the timer's interval, enough for a repeating timer to fire again and spoil the count
  // of 1.
  QTest::qWait(100);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(timer->Pending());
}

// Runs `answer` on the modal window of type T as soon as it is open.
template <class T>
void WhenOpen(std::function<void(T&)> answer) {
  // Set up before the blocking call it is meant to answer; the timer then fires in the event loop
  // of the open window. One call answers one window, so each further dialog needs its own.
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
    if (auto* modal = qobject_cast<T*>(QApplication::activeModalWidget())) {
      // Stopping comes first, because an answer may handle events and the timer could then fire
      // again. deleteLater() acts only after control returns to the event loop, so `answer` stays
      // valid while it runs.
      poll->stop();
      poll->deleteLater();
      answer(*modal);
    }
  });
  poll->start(10);
}

TEST_F(QtToolkitTest, OpenDialogShowsItsSettingsAndReturnsTheChosenFile) {
  TScratchFolder folder;
  WriteFileBytes(folder / "timer.hex", ":00000001FF\n");
  QString title, directory;
  QStringList filters;
  WhenOpen<QFileDialog>([&](QFileDialog& dialog) {
    title = dialog.windowTitle();
    directory = dialog.directory().absolutePath();
    filters = dialog.nameFilters();
    dialog.selectFile(QString::fromStdString((folder / "timer.hex").string()));
    // accept() is virtual, so the call through QDialog still runs the file dialog's own version,
    // which decides whether the selected file will do.
    static_cast<QDialog&>(dialog).accept();  // QFileDialog hides it
  });
  const auto chosen = toolkit_.ShowOpenDialog(
      *window_, {"Загрузка", {{"Файлы HEX", "*.hex"}, {"Все файлы", "*"}}, folder.Path().string()});
  EXPECT_EQ(title, "Загрузка");
  EXPECT_EQ(directory.toStdString(), folder.Path().string());
  EXPECT_EQ(filters, (QStringList{"Файлы HEX (*.hex)", "Все файлы (*)"}));
  EXPECT_EQ(chosen, (folder / "timer.hex").string());

  WhenOpen<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
  // A cancelled dialog gives no value, which the caller can tell from a chosen path.
  EXPECT_EQ(toolkit_.ShowOpenDialog(*window_, {"Загрузка", {{"Все файлы", "*"}}, "."}),
            std::nullopt);
}

TEST_F(QtToolkitTest, QuestionSaysDaAndNetWithDaTheDefault) {
  QString yes, no, text;
  WhenOpen<QMessageBox>([&](QMessageBox& box) {
    text = box.text();
    // A box without a default button leaves this empty, and the check for "Да" then reports it.
    yes = box.defaultButton() ? box.defaultButton()->text() : QString();
    no = box.button(QMessageBox::No)->text();
    QTest::keyClick(&box, Qt::Key_Return);
  });
  EXPECT_TRUE(toolkit_.AskYesNo(*window_, "Записать?", "Запись"));
  EXPECT_EQ(text, "Записать?");
  EXPECT_EQ(yes, "Да");
  EXPECT_EQ(no, "Нет");

  WhenOpen<QMessageBox>([](QMessageBox& box) { box.button(QMessageBox::No)->click(); });
  EXPECT_FALSE(toolkit_.AskYesNo(*window_, "Записать?", "Запись"));
  // Closing the question with Escape must not be taken for consent: it answers as "Нет" does.
  WhenOpen<QMessageBox>([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
  EXPECT_FALSE(toolkit_.AskYesNo(*window_, "Записать?", "Запись"));
}

TEST_F(QtToolkitTest, AFileDroppedOntoTheWindowIsReportedWithItsPath) {
  QWidget* widget = QtWidget(*window_);
  // Checked before and after the handler is set, since it is setting it that turns drops on.
  EXPECT_FALSE(widget->acceptDrops());
  std::vector<std::string> dropped;
  window_->SetOnFileDropped([&](const std::string& path) { dropped.push_back(path); });
  EXPECT_TRUE(widget->acceptDrops());
  window_->Show();

  // Plays both steps of a drop, the enter and the release, over the same data, and returns the
  // window's answer to the enter. The release follows whatever that answer was, so a refused drag
  // also tests that the handler stays quiet.
  auto drop = [widget](const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
    return enter.isAccepted();
  };
  // Of these three only the second is reported: the first is not a local file, and the third comes
  // after one has been found. Its path must arrive decoded, with the space and the Cyrillic letter
  // intact.
  EXPECT_TRUE(drop({QUrl("https://example.org/a.hex"), QUrl::fromLocalFile("/tmp/а б.hex"),
                    QUrl::fromLocalFile("/tmp/second.hex")}));
  // With no local file among the addresses the enter itself is refused.
  EXPECT_FALSE(drop({QUrl("https://example.org/a.hex")}));
  EXPECT_EQ(dropped, (std::vector<std::string>{"/tmp/а б.hex"}));
}

void ShowRealMessageBox() {
  // Created first, so that its timer is already running when the message box blocks this function.
  TModalGuard guard;
  TQtToolkit toolkit;
  toolkit.ShowMessageBox(nullptr, "text", "title");
}

// The window tests rely on this: a modal window nobody expected fails the
// test and is closed, so the run cannot hang on it.
TEST(ModalGuardTest, FailsAndClosesAnUnexpectedModalWindow) {
  // Expects exactly one failure, so a guard that reported the same box on two ticks would fail
  // here. The expected text includes the window's title, "title".
  EXPECT_NONFATAL_FAILURE(ShowRealMessageBox(), "unexpected modal window: title");
}

}  // namespace
}  // namespace weektimer::testing
