// The Qt backend keeps the layer's promises about notifications.
#include <gtest/gtest-spi.h>

#include <QTest>

#include "tests/ui/window_fixture.h"

namespace weektimer::testing {
namespace {

class QtToolkitTest : public ::testing::Test {
 protected:
  QtToolkitTest() : window_(toolkit_.CreateMainWindow({"test", "ICON0", {300, 200}, 0, 0, {}})) {}
  TQtToolkit toolkit_;
  std::unique_ptr<TWindow> window_;
};

TEST_F(QtToolkitTest, EntryFieldReportsEveryWriteAndEveryKey) {
  auto field = toolkit_.CreateEntryField(*window_, {{0, 0, 50, 20}, "0", {}, taCenter, 3, false});
  std::vector<std::string> seen;
  field->SetOnTextChanged([&] { seen.push_back(field->Text()); });

  field->SetText("0");  // the same text: Qt alone would stay quiet
  field->SetText("12");
  QTest::keyClicks(LineEdit(*field), "3");
  EXPECT_EQ(seen, (std::vector<std::string>{"0", "12", "123"}));
}

TEST_F(QtToolkitTest, WriteInsideHandlerIsHandledNestedBeforeTheWriteReturns) {
  auto field = toolkit_.CreateEntryField(*window_, {{0, 0, 50, 20}, "", {}, taLeft, 0, false});
  std::vector<std::string> events;
  field->SetOnTextChanged([&] {
    events.push_back("enter " + field->Text());
    if (field->Text() == "99") field->SetText("59");
    events.push_back("leave " + field->Text());
  });
  field->SetText("99");
  EXPECT_EQ(events, (std::vector<std::string>{"enter 99", "enter 59", "leave 59", "leave 59"}));
}

TEST_F(QtToolkitTest, ProgramWritesToBoxesAndListsRaiseNothing) {
  auto box = toolkit_.CreateCheckBox(*window_, {{0, 30, 15, 20}, "", {}, false});
  auto list = toolkit_.CreateDropDownList(*window_, {{0, 60, 100, 21}, {"a", "b", "c"}, 0, {}});
  std::vector<int> clicks, choices;
  box->SetOnClicked([&](bool checked) { clicks.push_back(checked); });
  list->SetOnChosen([&](int index) { choices.push_back(index); });
  window_->Show();

  box->SetChecked(true);
  list->SetSelected(2);
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(choices.empty());

  QTest::mouseClick(CheckBox(*box), Qt::LeftButton);
  QTest::keyClick(ComboBox(*list), Qt::Key_Home);
  EXPECT_EQ(clicks, (std::vector<int>{false}));
  EXPECT_EQ(choices, (std::vector<int>{0}));
}

TEST_F(QtToolkitTest, OneShotTimerFiresOnceFromTheMessageLoop) {
  int fired = 0;
  auto timer = toolkit_.CreateOneShotTimer(10, [&] { ++fired; });
  EXPECT_TRUE(timer->Pending());
  EXPECT_EQ(fired, 0);  // not before the loop runs
  QTest::qWait(100);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(timer->Pending());
}

void ShowRealMessageBox() {
  TModalGuard guard;
  TQtToolkit toolkit;
  toolkit.ShowMessageBox(nullptr, "text", "title");
}

// The window tests rely on this: a modal window nobody expected fails the
// test and is closed, so the run cannot hang on it.
TEST(ModalGuardTest, FailsAndClosesAnUnexpectedModalWindow) {
  EXPECT_NONFATAL_FAILURE(ShowRealMessageBox(), "unexpected modal window: title");
}

}  // namespace
}  // namespace weektimer::testing
