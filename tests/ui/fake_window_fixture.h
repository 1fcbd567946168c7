// The calculator window on the fake toolkit, shown: the flow tests drive it
// as a user would, with no display and no waiting.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "code_output/code_text.h"
#include "code_output/summary.h"
#include "settings/eeprom_image.h"
#include "tests/ui/fake_toolkit.h"
#include "ui/main_window.h"

namespace weektimer::testing {

class TFakeWindowTest : public ::testing::Test {
 protected:
  TFakeWindowTest() : window_(std::make_unique<TMainWindow>(toolkit_)) { window_->Show(); }

  // Runs the loop until the start-up timers made their eight interval passes.
  void StartUp() {
    ASSERT_TRUE(toolkit_.RunUntil(
        [this] { return window_->PassCounts().FromIntervals >= IntervalCount; }, 5000));
  }
  void Type(TNumberField& field, std::string_view keys) { Fake(field.Field()).Type(keys); }
  void ClickSave() { Fake(window_->SaveButton()).Click(); }

  std::string SummaryLine() { return window_->CodeLine().Text(); }
  std::vector<std::string> CodeLines() { return window_->Code().Lines; }
  // The summary and the code of these settings, from the core.
  static std::string SummaryOf(const TTimerSettings& settings) {
    return SummaryText(ValueTexts(settings));
  }
  static std::vector<std::string> CodeOf(const TTimerSettings& settings) {
    return MakeCode(BuildEepromImage(settings)).Lines;
  }

  TFakeToolkit toolkit_;
  std::unique_ptr<TMainWindow> window_;
};

}  // namespace weektimer::testing
