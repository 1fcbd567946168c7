// The group box in which the user edits one switching interval: on and off
// time, the weekdays and a picture of the interval's status.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "settings/switch_interval.h"
#include "ui/number_field.h"
#include "ui/toolkit/toolkit.h"

namespace weektimer {

// The status pictures every interval panel shows, by TIntervalStatus.
std::string StatusBitmapResource(TIntervalStatus status);

class TIntervalPanel {
 public:
  // Panel `number` (1..8) in `window`. `onIntervalChanged` is raised at the
  // end of every completed Recompute.
  TIntervalPanel(TToolkit& toolkit, TContainer& window, int number,
                 std::function<void()> onIntervalChanged);

  // The text stored by the last Recompute; empty before the first.
  const std::string& IntervalText(TIntervalText index) const { return texts_[index]; }

  // Shows `interval` in the controls and recomputes once; its fields take
  // the numbers as the user would type them. The values must be in range.
  void ShowInterval(const TSwitchInterval& interval);

  // The status whose picture is visible; nothing before the first Recompute.
  std::optional<TIntervalStatus> ShownStatus() const;

  TNumberField& TimeField(TIntervalField field) { return *timeFields_[field]; }
  TCheckBox& DayBox(int weekday) { return *dayBoxes_[static_cast<std::size_t>(weekday)]; }
  TPicture& StatusPicture(TIntervalStatus status) { return *pictures_[status]; }
  // The controls that take the focus, in Tab order.
  std::vector<TControl*> TabOrder();

 private:
  TSwitchInterval ReadInterval() const;
  void Recompute();
  void ShowStatus(TIntervalStatus status);

  std::function<void()> onIntervalChanged_;
  std::unique_ptr<TGroupBox> box_;
  std::vector<std::unique_ptr<TLabel>> labels_;
  std::array<std::unique_ptr<TNumberField>, 4> timeFields_;  // by TIntervalField
  std::array<std::unique_ptr<TCheckBox>, DaysPerWeek> dayBoxes_;
  std::array<std::unique_ptr<TPicture>, 4> pictures_;  // by TIntervalStatus
  std::unique_ptr<TOneShotTimer> startupTimer_;
  std::array<std::string, 3> texts_;
  bool computed_ = false;
};

}  // namespace weektimer
