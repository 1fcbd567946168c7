// What the Qt window tests rely on besides the layer's rules
// (tests/ui/toolkit_rules_test.cpp runs those here too), and the Qt dialogs
// and drop the open and write buttons use.
#include <gtest/gtest-spi.h>

#include <QApplication>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>

#include "tests/support/files.h"
#include "tests/ui/qt/window_fixture.h"

namespace weektimer::testing {
namespace {

class QtToolkitTest : public ::testing::Test {
 protected:
  // toolkit_ is declared before window_, so it already exists when this initializer asks it for
  // the window, and it is destroyed after the window. Swapping the two members would break both.
  QtToolkitTest() : window_(toolkit_.CreateMainWindow({"test", "ICON0", {300, 200}, 0, 0, {}})) {}
  TQtToolkit toolkit_;
  std::unique_ptr<TWindow> window_;
};

// Runs `answer` on the modal window of type T as soon as it is open.
template <class T>
void WhenOpen(std::function<void(T&)> answer) {
  // On the heap, because the timer has to outlive this function, which returns before any dialog
  // is open.
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
    // The cast gives null both when nothing is modal and when the modal window is of another type;
    // polling then goes on.
    if (auto* modal = qobject_cast<T*>(QApplication::activeModalWidget())) {
      // Stopped before answering, so that events processed while `answer` runs cannot answer a
      // second time. deleteLater() rather than delete, because this lambda belongs to a connection
      // of the timer and is still running.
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
    // As a user does: the name typed into the name field. selectFile()
    // leaves a focused name field as it is, so it chooses nothing once the
    // dialog has the focus.
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(QString::fromStdString((folder / "timer.hex").string()));
    // Called through the base class, the virtual accept() still runs QFileDialog's own version,
    // which takes up the typed name.
    static_cast<QDialog&>(dialog).accept();  // QFileDialog hides it
  });
  const auto chosen = toolkit_.ShowOpenDialog(
      *window_, {"Загрузка", {{"Файлы HEX", "*.hex"}, {"Все файлы", "*"}}, folder.Path().string()});
  EXPECT_EQ(title, "Загрузка");
  EXPECT_EQ(directory.toStdString(), folder.Path().string());
  // Each pair of name and pattern becomes one Qt filter: "Файлы HEX" with "*.hex" gives "Файлы HEX
  // (*.hex)".
  EXPECT_EQ(filters, (QStringList{"Файлы HEX (*.hex)", "Все файлы (*)"}));
  EXPECT_EQ(chosen, (folder / "timer.hex").string());

  WhenOpen<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
  EXPECT_EQ(toolkit_.ShowOpenDialog(*window_, {"Загрузка", {{"Все файлы", "*"}}, "."}),
            std::nullopt);
}

TEST_F(QtToolkitTest, QuestionSaysDaAndNetWithDaTheDefault) {
  QString yes, no, text;
  WhenOpen<QMessageBox>([&](QMessageBox& box) {
    text = box.text();
    // Without a default button the text stays empty, so the comparison with "Да" fails instead of
    // a null pointer being followed.
    yes = box.defaultButton() ? box.defaultButton()->text() : QString();
    no = box.button(QMessageBox::No)->text();
    // The key goes to the box, not to a button, so it is the default button that decides the
    // answer.
    QTest::keyClick(&box, Qt::Key_Return);
  });
  EXPECT_TRUE(toolkit_.AskYesNo(*window_, "Записать?", "Запись"));
  EXPECT_EQ(text, "Записать?");
  EXPECT_EQ(yes, "Да");
  EXPECT_EQ(no, "Нет");

  WhenOpen<QMessageBox>([](QMessageBox& box) { box.button(QMessageBox::No)->click(); });
  EXPECT_FALSE(toolkit_.AskYesNo(*window_, "Записать?", "Запись"));
  // Escape has to count as "Нет", although no button is clicked.
  WhenOpen<QMessageBox>([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
  EXPECT_FALSE(toolkit_.AskYesNo(*window_, "Записать?", "Запись"));
}

TEST_F(QtToolkitTest, QuestionWithNetTheDefaultWarnsAndEnterSaysNet) {
  QString defaultText;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  WhenOpen<QMessageBox>([&](QMessageBox& box) {
    defaultText = box.defaultButton() ? box.defaultButton()->text() : QString();
    icon = box.icon();
    QTest::keyClick(&box, Qt::Key_Return);
  });
  EXPECT_FALSE(toolkit_.AskYesNoDefaultNo(*window_, "Заменить?", "Сохранение"));
  EXPECT_EQ(defaultText, "Нет");
  EXPECT_EQ(icon, QMessageBox::Warning);
  // Clicking "Да" still gives true, so the false above came from the default button and not from a
  // fixed answer.
  WhenOpen<QMessageBox>([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
  EXPECT_TRUE(toolkit_.AskYesNoDefaultNo(*window_, "Заменить?", "Сохранение"));
}

TEST_F(QtToolkitTest, MessageBoxesCarryTheIconOfTheirKind) {
  for (const auto& [kind, icon] :
       {std::pair{mkInformation, QMessageBox::NoIcon}, std::pair{mkWarning, QMessageBox::Warning},
        std::pair{mkError, QMessageBox::Critical}}) {
    // Starts as an icon that no row expects, so a box that was never seen fails the comparison for
    // each kind.
    QMessageBox::Icon shown = QMessageBox::Question;
    WhenOpen<QMessageBox>([&](QMessageBox& box) {
      shown = box.icon();
      box.accept();
    });
    toolkit_.ShowMessage(window_.get(), "text", "title", kind);
    EXPECT_EQ(shown, icon) << kind;
  }
}

TEST_F(QtToolkitTest, OpenDialogShowsItsInitialFileSelected) {
  TScratchFolder folder;
  WriteFileBytes(folder / "timer.hex", ":00000001FF\n");
  QStringList selected;
  WhenOpen<QFileDialog>([&](QFileDialog& dialog) {
    // Read while the dialog is still open; the answer itself is a cancel, as only the initial
    // selection matters here.
    selected = dialog.selectedFiles();
    dialog.reject();
  });
  toolkit_.ShowOpenDialog(*window_,
                          {"Запись", {{"Все файлы", "*"}}, folder.Path().string(), "timer.hex"});
  EXPECT_EQ(selected, QStringList{QString::fromStdString((folder / "timer.hex").string())});
}

TEST_F(QtToolkitTest, AFileDroppedOntoTheWindowIsReportedWithItsPath) {
  QWidget* widget = QtWidget(*window_);
  // The window takes drops only once a handler is set.
  EXPECT_FALSE(widget->acceptDrops());
  std::vector<std::string> dropped;
  window_->SetOnFileDropped([&](const std::string& path) { dropped.push_back(path); });
  EXPECT_TRUE(widget->acceptDrops());
  window_->Show();

  // Sends the enter event and then the drop, even if the enter was refused, so the drop handler
  // must itself turn away what it cannot use. sendEvent() delivers at once, so `data` may live on
  // the stack. Returns whether the enter was accepted.
  auto drop = [widget](const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
    return enter.isAccepted();
  };
  // Of three URLs the web address is passed over, the first local file is reported and the second
  // is not. The later drop has no local file and adds nothing, so `dropped` ends with one path.
  EXPECT_TRUE(drop({QUrl("https://example.org/a.hex"), QUrl::fromLocalFile("/tmp/а б.hex"),
                    QUrl::fromLocalFile("/tmp/second.hex")}));
  EXPECT_FALSE(drop({QUrl("https://example.org/a.hex")}));
  EXPECT_EQ(dropped, (std::vector<std::string>{"/tmp/а б.hex"}));
}

// The guard must exist before the box opens: ShowMessageBox() blocks, and only the guard's timer,
// firing in the box's event loop, ends it.
void ShowRealMessageBox() {
  TModalGuard guard;
  TQtToolkit toolkit;
  toolkit.ShowMessageBox(nullptr, "text", "title");
}

// A modal window nobody expected fails the test and is closed, so the run
// cannot hang on it.
TEST(ModalGuardTest, FailsAndClosesAnUnexpectedModalWindow) {
  EXPECT_NONFATAL_FAILURE(ShowRealMessageBox(), "unexpected modal window: title");
}

}  // namespace
}  // namespace weektimer::testing
