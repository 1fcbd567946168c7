// The names the window gives its controls for a screen reader: every
// control the user reaches by Tab, and every status picture, has its own.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/ui/fake_window_fixture.h"
#include "ui/captions.h"

namespace weektimer::testing {
namespace {

using ControlNamesTest = TFakeWindowTest;

TEST_F(ControlNamesTest, EveryTabStopAndPictureHasANameOfItsOwn) {
  std::map<std::string, int> uses;
  for (TControl* control : Fake(window_->Window()).TabOrder()) {
    // A button is named by its caption.
    if (dynamic_cast<TPushButton*>(control)) continue;
    const std::string name = toolkit_.AccessibleName(*control);
    EXPECT_NE(name, "");
    ++uses[name];
  }
  for (int number = 1; number <= IntervalCount; ++number)
    for (auto status : {stNoDays, stOnEqualsOff, stOnBeforeOff, stOnAfterOff})
      ++uses[toolkit_.AccessibleName(window_->IntervalPanel(number).StatusPicture(status))];
  for (const auto& [name, count] : uses) EXPECT_EQ(count, 1) << name;
}

TEST_F(ControlNamesTest, NamesSayWhichIntervalAndWhatPlace) {
  auto& panel = window_->IntervalPanel(3);
  EXPECT_EQ(toolkit_.AccessibleName(panel.TimeField(ifOnHour).Field()),
            "Интервал 3, включить в, часов");
  EXPECT_EQ(toolkit_.AccessibleName(panel.TimeField(ifOffMinute).Field()),
            "Интервал 3, отключить в, минут");
  EXPECT_EQ(toolkit_.AccessibleName(panel.DayBox(3)), "Интервал 3, четверг");
  EXPECT_EQ(toolkit_.AccessibleName(panel.StatusPicture(stOnBeforeOff)),
            "Интервал 3: включение до отключения");
  EXPECT_EQ(toolkit_.AccessibleName(window_->CodeLine()), "Код EEPROM");
}

}  // namespace
}  // namespace weektimer::testing
