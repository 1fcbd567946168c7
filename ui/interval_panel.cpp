/*
 * Builds the controls of one switching interval and keeps what they show consistent with what is
 * entered. Number fields, day boxes and a one-shot startup timer all lead to Recompute, which
 * reads every control, writes back a limit if a field exceeds it, and otherwise stores the texts,
 * notifies the owner and picks a status picture. The controls themselves hold the interval, so
 * ReadInterval gathers it anew each time. Callbacks capture this, so the panel must stay at its
 * address while its controls and timer live.
 */
#include "ui/interval_panel.h"

#include <utility>

#include "ui/captions.h"

namespace weektimer {

namespace {

const TFont CaptionFont{"MS Sans Serif", 10};
const TFont HeadingFont{"Arial", 9, true, csCyrillic};
const TFont UnitFont{"Arial", 9, false, csCyrillic};
const TFont SmallFont{"MS Sans Serif", 8};

constexpr int StartupMilliseconds = 100;

}  // namespace

std::string StatusBitmapResource(TIntervalStatus status) {
  switch (status) {
    case stOnEqualsOff:
      return "BITMAP0";
    case stOnBeforeOff:
      return "BITMAP1";
    case stNoDays:
      return "BITMAP2";
    case stOnAfterOff:
      return "BITMAP3";
  }
  return {};
}

TIntervalPanel::TIntervalPanel(TToolkit& toolkit, TContainer& window, int number,
                               std::function<void()> onIntervalChanged)
    : onIntervalChanged_(std::move(onIntervalChanged)) {
  // Numbers count from 1: panel 1 starts at x = 5, panel 2 at 125. With a width of 115, that
  // leaves a gap of 5 between neighbours.
  box_ = toolkit.CreateGroupBox(
      window, {{5 + 120 * (number - 1), 10, 115, 295}, IntervalCaption(number), CaptionFont});
  auto label = [&](TRect rect, std::string_view caption, const TFont& font) {
    labels_.push_back(toolkit.CreateLabel(*box_, {rect, std::string(caption), font, taLeft, true}));
  };
  auto field = [&](TRect rect, TIntervalField which) {
    // The new value passed in is ignored, because Recompute needs all the fields together and
    // reads them itself.
    timeFields_[which] = std::make_unique<TNumberField>(toolkit, *box_, rect, ekIntervalTime,
                                                        [this](int) { Recompute(); });
    toolkit.SetAccessibleName(timeFields_[which]->Field(), IntervalFieldName(number, which));
  };
  label({20, 22, 72, 19}, OnHeading, HeadingFont);
  field({13, 50, 50, 20}, ifOnHour);
  label({70, 52, 36, 19}, HoursUnit, UnitFont);
  field({13, 75, 50, 20}, ifOnMinute);
  label({70, 77, 37, 19}, MinutesUnit, UnitFont);
  label({20, 107, 78, 19}, OffHeading, HeadingFont);
  field({13, 135, 50, 20}, ifOffHour);
  label({70, 137, 36, 19}, HoursUnit, UnitFont);
  field({13, 160, 50, 20}, ifOffMinute);
  label({70, 162, 37, 19}, MinutesUnit, UnitFont);

  static constexpr int LetterWidths[DaysPerWeek] = {12, 11, 11, 12, 12, 11, 11};
  // Letters and boxes share a step of 15, which keeps each letter over its box; the last box ends
  // at 5 + 90 + 15 = 110, inside the group box.
  for (int day = 0; day < DaysPerWeek; ++day)
    label({7 + 15 * day, 200, LetterWidths[day], 17}, DayLetters[static_cast<std::size_t>(day)],
          SmallFont);
  for (int day = 0; day < DaysPerWeek; ++day) {
    auto& box = dayBoxes_[static_cast<std::size_t>(day)];
    box = toolkit.CreateCheckBox(*box_, {{5 + 15 * day, 215, 15, 20}, "", SmallFont});
    box->SetOnClicked([this](bool) { Recompute(); });
    toolkit.SetAccessibleName(*box, IntervalDayName(number, day));
  }
  // All four stand on one rectangle until the first Recompute picks one.
  for (auto status : {stNoDays, stOnEqualsOff, stOnBeforeOff, stOnAfterOff}) {
    pictures_[status] =
        toolkit.CreatePicture(*box_, {{15, 255, 85, 25}, StatusBitmapResource(status)});
    toolkit.SetAccessibleName(*pictures_[status], IntervalStatusName(number, status));
  }

  // Gives the panel its first pass without any input from the user.
  startupTimer_ = toolkit.CreateOneShotTimer(StartupMilliseconds, [this] { Recompute(); });
}

std::optional<TIntervalStatus> TIntervalPanel::ShownStatus() const {
  // Before the first full pass the pictures' visibility says nothing about the interval, and the
  // loop below could return whichever it meets first.
  if (!computed_) return std::nullopt;
  for (auto status : {stNoDays, stOnEqualsOff, stOnBeforeOff, stOnAfterOff})
    if (pictures_[status]->Visible()) return status;
  return std::nullopt;
}

// The pointers are borrowed: the panel keeps ownership, and they are valid only while it lives.
std::vector<TControl*> TIntervalPanel::TabOrder() {
  std::vector<TControl*> order;
  for (auto& field : timeFields_) order.push_back(&field->Field());
  for (auto& box : dayBoxes_) order.push_back(box.get());
  return order;
}

void TIntervalPanel::ShowInterval(const TSwitchInterval& interval) {
  // Each write recomputes on the way, with the fields written so far.
  timeFields_[ifOnHour]->Write(std::to_string(interval.OnHour));
  timeFields_[ifOnMinute]->Write(std::to_string(interval.OnMinute));
  timeFields_[ifOffHour]->Write(std::to_string(interval.OffHour));
  timeFields_[ifOffMinute]->Write(std::to_string(interval.OffMinute));
  for (std::size_t day = 0; day < dayBoxes_.size(); ++day)
    dayBoxes_[day]->SetChecked(interval.Days[day]);
  // A last pass with all fields and days in place, so the result does not depend on whether the
  // writes above reported a change.
  Recompute();
}

// The casts are sound because interval fields accept decimal digits only, so no value is negative.
TSwitchInterval TIntervalPanel::ReadInterval() const {
  TSwitchInterval interval;
  interval.OnHour = static_cast<unsigned>(timeFields_[ifOnHour]->Value());
  interval.OnMinute = static_cast<unsigned>(timeFields_[ifOnMinute]->Value());
  interval.OffHour = static_cast<unsigned>(timeFields_[ifOffHour]->Value());
  interval.OffMinute = static_cast<unsigned>(timeFields_[ifOffMinute]->Value());
  for (std::size_t day = 0; day < DaysPerWeek; ++day)
    interval.Days[day] = dayBoxes_[day]->Checked();
  return interval;
}

void TIntervalPanel::Recompute() {
  const TSwitchInterval interval = ReadInterval();
  // A field out of range gets its limit written back; that write is a value
  // change whose own Recompute finishes the work, so this one stops.
  if (auto clamp = ClampInterval(interval)) {
    // With two fields out of range, the nested call finds the second one and writes it in turn;
    // the innermost pass, with nothing left to clamp, is the one that stores and notifies.
    timeFields_[clamp->Field]->Write(std::to_string(clamp->Value));
    return;
  }
  // Texts are stored before the owner is called, so its handler already finds the new ones. The
  // picture follows after, so ShownStatus asked from that handler does not yet reflect this pass.
  for (auto index : {itOnTime, itOffTime, itDays})
    texts_[index] = weektimer::IntervalText(interval, index);
  computed_ = true;
  if (onIntervalChanged_) onIntervalChanged_();
  ShowStatus(IntervalStatus(interval));
}

// The picture shown mostly stays: hiding and showing it again on every pass
// would cost each keystroke a hide and a show of a control.
void TIntervalPanel::ShowStatus(TIntervalStatus status) {
  // The others are hidden first: all the pictures share one rectangle, and two visible at once
  // would overlap.
  for (auto other : {stNoDays, stOnEqualsOff, stOnBeforeOff, stOnAfterOff})
    if (other != status) pictures_[other]->SetVisible(false);
  pictures_[status]->SetVisible(true);
}

}  // namespace weektimer
