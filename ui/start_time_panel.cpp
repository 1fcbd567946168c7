/*
 * Builds the start-time group box and turns each edit in it into one stored text and one
 * notification. A change of hour or minute goes through HourChanged or MinuteChanged, which either
 * write a limit back or call Recompute; a weekday chosen by the user calls Recompute directly.
 * Recompute reads both fields afresh, stores the text and then tells the owner. The weekday is not
 * part of that step: the owner asks StartWeekday for it. Until ShowStartTime cancels it, a
 * one-shot timer started by the constructor selects the first weekday again.
 */
#include "ui/start_time_panel.h"

#include <utility>

#include "settings/start_correction.h"
#include "ui/captions.h"

namespace weektimer {

namespace {
constexpr int StartupMilliseconds = 50;
}

TStartTimePanel::TStartTimePanel(TToolkit& toolkit, TContainer& window,
                                 std::function<void()> onStartTimeChanged)
    : onStartTimeChanged_(std::move(onStartTimeChanged)) {
  box_ = toolkit.CreateGroupBox(window, {{220, 310, 378, 35}, "", {"MS Sans Serif", 8}});
  hourField_ = std::make_unique<TNumberField>(toolkit, *box_, TRect{245, 9, 50, 21}, ekStartTime,
                                              [this](int hour) { HourChanged(hour); });
  captionLabel_ = toolkit.CreateLabel(*box_, {{10, 12, 109, 19},
                                              std::string(StartTimeCaption),
                                              {"Arial", 9, false, csCyrillic},
                                              taLeft,
                                              true});
  minuteField_ = std::make_unique<TNumberField>(toolkit, *box_, TRect{315, 9, 50, 21}, ekStartTime,
                                                [this](int minute) { MinuteChanged(minute); });
  colonLabel_ = toolkit.CreateLabel(
      *box_, {{300, 9, 10, 23}, ":", {"Arial", 12, true, csCyrillic}, taCenter, true});
  weekdayList_ = toolkit.CreateDropDownList(
      *box_, {{130, 10, 100, 21},
              std::vector<std::string>(WeekdayNames.begin(), WeekdayNames.end()),
              0,
              {"MS Sans Serif", 8}});
  // SetSelected raises nothing, so this runs only for the user's own choice; code that selects a
  // weekday must cause a Recompute itself.
  weekdayList_->SetOnChosen([this](int) { Recompute(); });
  toolkit.SetAccessibleName(*box_, ControlName(cnStartTimeBox));
  toolkit.SetAccessibleName(*weekdayList_, ControlName(cnStartWeekday));
  toolkit.SetAccessibleName(hourField_->Field(), ControlName(cnStartHour));
  toolkit.SetAccessibleName(minuteField_->Field(), ControlName(cnStartMinute));
  // Selects the first weekday again, as the program's own choice: no Recompute.
  startupTimer_ =
      toolkit.CreateOneShotTimer(StartupMilliseconds, [this] { weekdayList_->SetSelected(0); });
}

void TStartTimePanel::HourChanged(int hour) {
  // Writing the limit is itself a value change, which recomputes.
  if (auto clamped = ClampStartHour(static_cast<unsigned>(hour)))
    hourField_->Write(std::to_string(*clamped));
  else
    Recompute();
}

void TStartTimePanel::MinuteChanged(int minute) {
  if (auto clamped = ClampStartMinute(static_cast<unsigned>(minute)))
    minuteField_->Write(std::to_string(*clamped));
  else
    Recompute();
}

void TStartTimePanel::Recompute() {
  TStartTime start;
  start.StartHour = static_cast<unsigned>(hourField_->Value());
  start.StartMinute = static_cast<unsigned>(minuteField_->Value());
  // The namespace is needed: inside the class the plain name means the member StartTimeText, which
  // takes no argument.
  startTimeText_ = weektimer::StartTimeText(start);
  if (onStartTimeChanged_) onStartTimeChanged_();
}

void TStartTimePanel::ShowStartTime(const TStartTime& start) {
  // The timer goes first, or it could fire later and put the weekday back to the first one. The
  // weekday is set before the fields because its write notifies nobody, while the field writes
  // that follow recompute and let the owner read the new weekday.
  startupTimer_.reset();
  weekdayList_->SetSelected(static_cast<int>(start.StartWeekday));
  hourField_->Write(std::to_string(start.StartHour));
  minuteField_->Write(std::to_string(start.StartMinute));
}

unsigned TStartTimePanel::StartWeekday() const {
  // The list reports -1 when nothing is selected; that counts as position 0.
  const int selected = weekdayList_->Selected();
  return selected < 0 ? 0u : static_cast<unsigned>(selected);
}

std::vector<TControl*> TStartTimePanel::TabOrder() {
  return {weekdayList_.get(), &hourField_->Field(), &minuteField_->Field()};
}

}  // namespace weektimer
