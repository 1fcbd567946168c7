// The page as the key fuzz (tests/ui/key_fuzz.h) drives a window, through
// the browser driver.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "tests/ui/key_fuzz.h"
#include "tests/web/browser_driver.h"

namespace weektimer::testing {

// The page as the fuzz sees a window: each step one command, then one read
// of every control at once.
class TPageFuzzWindow : public TFuzzWindow {
 public:
  // On a desktop's screen, or in `viewport` (a phone's, by touch).
  explicit TPageFuzzWindow(const nlohmann::json& viewport = nullptr) {
    Browser().Do({{"do", "open"}, {"viewport", viewport}});
  }
  void Keys(int field, const std::string& keys) override {
    Act({{"do", "keys"}, {"field", field}, {"keys", keys}});
  }
  void Paste(int field, const std::string& text) override {
    Act({{"do", "paste"}, {"field", field}, {"text", text}});
  }
  void ClickDay(int panel, int weekday) override {
    Act({{"do", "clickDay"}, {"day", 7 * (panel - 1) + weekday}});
  }
  void ChooseWeekday(int index) override { Act({{"do", "choose"}, {"index", index}}); }
  TFuzzField Field(int field) override {
    const auto& shown = State()["fields"][static_cast<std::size_t>(field)];
    return {shown["text"], shown["start"], shown["end"]};
  }
  bool DayChecked(int panel, int weekday) override {
    const int day = 7 * (panel - 1) + weekday;
    return State()["days"][static_cast<std::size_t>(day)];
  }
  int Weekday() override { return State()["weekday"]; }
  std::string SummaryLine() override { return State()["summary"]; }
  std::string Save() override {
    state_.reset();
    return Base64Bytes(Browser().Do({{"do", "save"}})["bytes"]);
  }

 private:
  void Act(const nlohmann::json& command) {
    state_.reset();
    Browser().Do(command);
  }
  const nlohmann::json& State() {
    if (!state_) state_ = Browser().Do({{"do", "state"}});
    return *state_;
  }
  std::optional<nlohmann::json> state_;
};

}  // namespace weektimer::testing
