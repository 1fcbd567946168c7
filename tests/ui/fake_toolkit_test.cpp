// What the fake toolkit refuses, so that a window test on it cannot pass
// where a real window would not work: actions a user cannot do, writes the
// layer does not allow; and its clock, which runs the timers in order.
#include "tests/ui/fake_toolkit.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/ui/key_sequence.h"

namespace weektimer::testing {
namespace {

class FakeToolkitTest : public ::testing::Test {
 protected:
  FakeToolkitTest() : window_(toolkit_.CreateMainWindow({"test", "ICON0", {300, 200}, 0, 0, {}})) {}

  TFakeToolkit toolkit_;
  std::unique_ptr<TWindow> window_;
};

TEST_F(FakeToolkitTest, UserCannotReachHiddenControlsOrThoseOfADestroyedWindow) {
  auto box = toolkit_.CreateGroupBox(*window_, {{0, 0, 100, 100}, "", {}});
  auto check = toolkit_.CreateCheckBox(*box, {{5, 20, 15, 20}, "", {}, false});
  auto field = toolkit_.CreateEntryField(*window_, {{0, 110, 50, 20}, "", {}, taLeft, 0, false});
  EXPECT_THROW(Fake(*check).Click(), std::logic_error);  // the window is not shown yet
  window_->Show();
  Fake(*check).Click();
  box->SetVisible(false);
  EXPECT_THROW(Fake(*check).Click(), std::logic_error);
  EXPECT_TRUE(check->Checked());  // the refused click changed nothing
  window_.reset();
  EXPECT_THROW(Fake(*field).Type("1"), std::logic_error);
}

TEST_F(FakeToolkitTest, WritesTheLayerDoesNotAllowAreFaults) {
  auto field = toolkit_.CreateEntryField(*window_, {{0, 0, 50, 20}, "12", {}, taLeft, 2, false});
  auto list = toolkit_.CreateDropDownList(*window_, {{0, 30, 100, 21}, {"a", "b"}, 0, {}});
  EXPECT_THROW(field->SetText("123"), std::logic_error);
  EXPECT_THROW(field->SetCaret(3), std::logic_error);
  EXPECT_THROW(list->SetSelected(2), std::logic_error);
  EXPECT_EQ(field->Text(), "12");
  EXPECT_EQ(list->Selected(), 0);
  EXPECT_THROW(toolkit_.CreateEntryField(*window_, {{}, "123", {}, taLeft, 2, false}),
               std::logic_error);
}

TEST_F(FakeToolkitTest, TimersFireByDeadlineThenCreationOnlyWhileTheLoopRuns) {
  std::vector<std::string> fired;
  std::unique_ptr<TOneShotTimer> late, self;
  auto first = toolkit_.CreateOneShotTimer(100, [&] { fired.emplace_back("100a"); });
  auto second = toolkit_.CreateOneShotTimer(100, [&] {
    fired.emplace_back("100b");
    // A timer started by a handler counts from the moment it fires.
    late = toolkit_.CreateOneShotTimer(20, [&] { fired.emplace_back("120"); });
  });
  auto early = toolkit_.CreateOneShotTimer(50, [&] { fired.emplace_back("50"); });
  self = toolkit_.CreateOneShotTimer(60, [&] {
    fired.emplace_back("60");
    self.reset();  // a handler may destroy its own timer
  });

  toolkit_.RunFor(110);
  EXPECT_EQ(fired, (std::vector<std::string>{"50", "60", "100a", "100b"}));
  EXPECT_EQ(toolkit_.Now(), 110);
  EXPECT_TRUE(late->Pending());
  EXPECT_TRUE(toolkit_.RunUntil([&] { return fired.size() == 5; }, 100));
  EXPECT_EQ(toolkit_.Now(), 120);
  EXPECT_FALSE(late->Pending());
  EXPECT_EQ(toolkit_.PendingTimers(), 0);
}

TEST_F(FakeToolkitTest, KeysThatEditNothingRaiseNothing) {
  window_->Show();
  auto field = toolkit_.CreateEntryField(*window_, {{0, 0, 50, 20}, "12", {}, taLeft, 2, false});
  int changes = 0;
  field->SetOnTextChanged([&] { ++changes; });
  TFakeEntryField& fake = Fake(*field);
  fake.Type(std::string("3") + KeyHome + KeyBackspace + KeyEnd + KeyDelete + KeyLeft);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(fake.Shown(), (TShownField{"12", 1, ""}));
  fake.Type(std::string(1, KeySelectAll) + "3");  // a selection makes room
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(fake.Shown(), (TShownField{"3", 1, ""}));
}

}  // namespace
}  // namespace weektimer::testing
