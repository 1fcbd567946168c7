// The group box in which the user sets the clock time and weekday that the
// timer starts from after a reset.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "settings/start_correction.h"
#include "ui/number_field.h"
#include "ui/toolkit/toolkit.h"

namespace weektimer {

class TStartTimePanel {
 public:
  // `onStartTimeChanged` is raised at the end of every completed Recompute.
  TStartTimePanel(TToolkit& toolkit, TContainer& window, std::function<void()> onStartTimeChanged);

  // Reads the hour and minute fields, stores StartTimeText and notifies.
  void Recompute();
  // Shows `start` in the controls and recomputes; the start-up selection of
  // the first weekday no longer comes. The values must be in range.
  void ShowStartTime(const TStartTime& start);
  // The text stored by the last Recompute; empty before the first.
  const std::string& StartTimeText() const { return startTimeText_; }
  // The position (0..6) of the weekday the list shows selected now.
  unsigned StartWeekday() const;

  TNumberField& HourField() { return *hourField_; }
  TNumberField& MinuteField() { return *minuteField_; }
  TDropDownList& WeekdayList() { return *weekdayList_; }
  std::vector<TControl*> TabOrder();

 private:
  void HourChanged(int hour);
  void MinuteChanged(int minute);

  std::function<void()> onStartTimeChanged_;
  std::unique_ptr<TGroupBox> box_;
  std::unique_ptr<TNumberField> hourField_;
  std::unique_ptr<TLabel> captionLabel_;
  std::unique_ptr<TNumberField> minuteField_;
  std::unique_ptr<TLabel> colonLabel_;
  std::unique_ptr<TDropDownList> weekdayList_;
  std::unique_ptr<TOneShotTimer> startupTimer_;
  std::string startTimeText_;
};

}  // namespace weektimer
