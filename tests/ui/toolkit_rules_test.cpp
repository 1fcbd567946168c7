// Every backend keeps the rules of ui/toolkit/toolkit.h that the panels
// rely on: every write reports a change and nested writes are handled
// before they return; keys report only what they edit; the program's own
// writes to boxes and lists raise nothing; timers fire once, from the loop;
// Tab follows the order given.
#include <chrono>
#include <thread>
#include <vector>

#include "tests/ui/backend_driver.h"
#include "tests/ui/key_sequence.h"

namespace weektimer::testing {
namespace {

class ToolkitRulesTest : public ::testing::Test {
 protected:
  ToolkitRulesTest()
      : driver_(MakeBackendDriver()),
        window_(driver_->Toolkit().CreateMainWindow({"test", "ICON0", {300, 200}, 0, 0, {}})) {
    window_->Show();
  }
  TToolkit& Toolkit() { return driver_->Toolkit(); }

  std::unique_ptr<TBackendDriver> driver_;
  std::unique_ptr<TWindow> window_;
};

using TTexts = std::vector<std::string>;

TEST_F(ToolkitRulesTest, EntryFieldReportsEveryWriteAndEveryKeyThatEdits) {
  auto field = Toolkit().CreateEntryField(*window_, {{0, 0, 50, 20}, "0", {}, taCenter, 3, false});
  EXPECT_EQ(driver_->Shown(*field), (TShownField{"0", 1, ""}));
  TTexts seen;
  field->SetOnTextChanged([&] { seen.push_back(field->Text()); });

  field->SetText("0");  // the same text
  field->SetText("12");
  EXPECT_EQ(field->Caret(), 2);
  driver_->TypeKeys(*field, "3");
  driver_->TypeKeys(*field, "4");  // refused: three characters at most
  EXPECT_EQ(seen, (TTexts{"0", "12", "123"}));
  EXPECT_EQ(driver_->Shown(*field), (TShownField{"123", 3, ""}));
}

// The selection a field had before the key that changed it, as its handler
// sees it: what a refused key gets back.
TEST_F(ToolkitRulesTest, EntryFieldTellsTheSelectionBeforeTheChange) {
  auto field = Toolkit().CreateEntryField(*window_, {{0, 0, 50, 20}, "12", {}, taCenter, 0, false});
  std::vector<std::pair<int, int>> before;
  field->SetOnTextChanged([&] {
    const TTextSelection selection = field->SelectionBeforeChange();
    before.emplace_back(std::min(selection.Anchor, selection.Caret),
                        std::max(selection.Anchor, selection.Caret));
  });
  driver_->TypeKeys(*field, std::string(1, KeyHome) + "a");
  driver_->TypeKeys(*field, std::string(1, KeySelectAll) + "5");
  field->SetSelection({0, 1});
  field->SetText("7");
  EXPECT_EQ(before, (std::vector<std::pair<int, int>>{{0, 0}, {0, 3}, {0, 1}}));
  field->SetSelection({0, 1});
  EXPECT_EQ(driver_->Shown(*field), (TShownField{"7", 1, "7"}));
}

TEST_F(ToolkitRulesTest, WriteInsideHandlerIsHandledNestedBeforeTheWriteReturns) {
  auto field = Toolkit().CreateEntryField(*window_, {{0, 0, 50, 20}, "", {}, taLeft, 0, false});
  TTexts events;
  field->SetOnTextChanged([&] {
    events.push_back("enter " + field->Text());
    if (field->Text() == "99") field->SetText("59");
    events.push_back("leave " + field->Text());
  });
  driver_->TypeKeys(*field, "99");
  EXPECT_EQ(events, (TTexts{"enter 9", "leave 9", "enter 99", "enter 59", "leave 59", "leave 59"}));
}

TEST_F(ToolkitRulesTest, ReadOnlyFieldTakesNoKeysButTheProgramsWrites) {
  auto field = Toolkit().CreateEntryField(*window_, {{0, 0, 90, 20}, "0", {}, taCenter, 0, true});
  TTexts seen;
  field->SetOnTextChanged([&] { seen.push_back(field->Text()); });
  driver_->TypeKeys(*field, std::string(1, KeySelectAll) + "12" + KeyBackspace + KeyDelete);
  EXPECT_EQ(field->Text(), "0");
  EXPECT_TRUE(seen.empty());
  field->SetText("01C2");
  EXPECT_EQ(seen, (TTexts{"01C2"}));
}

TEST_F(ToolkitRulesTest, ProgramWritesToBoxesAndListsRaiseNothing) {
  auto box = Toolkit().CreateCheckBox(*window_, {{0, 30, 15, 20}, "", {}, false});
  auto list = Toolkit().CreateDropDownList(*window_, {{0, 60, 100, 21}, {"a", "b", "c"}, 0, {}});
  std::vector<int> clicks, choices;
  box->SetOnClicked([&](bool checked) { clicks.push_back(checked); });
  list->SetOnChosen([&](int index) { choices.push_back(index); });

  box->SetChecked(true);
  list->SetSelected(2);
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(choices.empty());

  driver_->Click(*box);
  driver_->ChooseFirstByKey(*list);
  EXPECT_EQ(clicks, (std::vector<int>{false}));
  EXPECT_EQ(choices, (std::vector<int>{0}));
  EXPECT_EQ(list->Selected(), 0);
}

TEST_F(ToolkitRulesTest, OneShotTimerFiresOnceFromTheMessageLoop) {
  int fired = 0;
  auto timer = Toolkit().CreateOneShotTimer(10, [&] { ++fired; });
  EXPECT_TRUE(timer->Pending());
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(fired, 0);  // not before the loop runs
  EXPECT_TRUE(driver_->RunLoopUntil([&] { return fired > 0; }, 1000));
  driver_->RunLoopUntil([] { return false; }, 100);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(timer->Pending());
}

TEST_F(ToolkitRulesTest, DestroyedTimerNeverFires) {
  int fired = 0;
  Toolkit().CreateOneShotTimer(10, [&] { ++fired; }).reset();
  driver_->RunLoopUntil([] { return false; }, 100);
  EXPECT_EQ(fired, 0);
}

TEST_F(ToolkitRulesTest, ParentDestroyedBeforeItsControlsIsSafe) {
  auto box = Toolkit().CreateGroupBox(*window_, {{0, 0, 100, 100}, "box", {}});
  auto field = Toolkit().CreateEntryField(*box, {{5, 20, 50, 20}, "1", {}, taLeft, 0, false});
  auto label = Toolkit().CreateLabel(*box, {{5, 50, 50, 20}, "label", {}, taLeft, true});
  box.reset();
  field.reset();
  window_.reset();
  label.reset();
}

TEST_F(ToolkitRulesTest, TabFollowsTheOrderGivenToReadOnlyFieldsTooPassingOverLabels) {
  auto box = Toolkit().CreateGroupBox(*window_, {{0, 0, 200, 100}, "", {}});
  auto first = Toolkit().CreateEntryField(*box, {{5, 20, 50, 20}, "1", {}, taLeft, 0, false});
  auto label = Toolkit().CreateLabel(*box, {{60, 20, 50, 20}, "label", {}, taLeft, true});
  auto check = Toolkit().CreateCheckBox(*box, {{5, 50, 15, 20}, "", {}, false});
  auto list = Toolkit().CreateDropDownList(*window_, {{0, 110, 100, 21}, {"a", "b"}, 0, {}});
  auto shown = Toolkit().CreateEntryField(*window_, {{0, 140, 90, 20}, "12", {}, taLeft, 0, true});
  auto button = Toolkit().CreatePushButton(*window_, {{0, 170, 90, 20}, "OK", {}});
  // Given out of their places on the screen, as the panels give theirs.
  window_->SetTabOrder(
      {list.get(), first.get(), label.get(), check.get(), shown.get(), button.get()});

  EXPECT_TRUE(driver_->TabMoves(*list, *first));
  EXPECT_TRUE(driver_->TabMoves(*first, *check));
  // A read-only field takes the focus too, so its text can be copied.
  EXPECT_TRUE(driver_->TabMoves(*check, *shown));
  EXPECT_TRUE(driver_->TabMoves(*shown, *button));
  EXPECT_TRUE(driver_->TabMoves(*button, *list));
}

}  // namespace
}  // namespace weektimer::testing
