/*
 * Builds the correction box and keeps its results in step with the number field. A change in the
 * field runs Recompute, which turns the steps into the seconds label and the stored text, then
 * tells the owner.
 */
#include "ui/correction_panel.h"

#include <utility>

#include "settings/start_correction.h"
#include "ui/captions.h"

namespace weektimer {

TCorrectionPanel::TCorrectionPanel(TToolkit& toolkit, TContainer& window,
                                   std::function<void()> onCorrectionChanged)
    : onCorrectionChanged_(std::move(onCorrectionChanged)) {
  const TFont font{"Arial", 9, false, csCyrillic};
  box_ = toolkit.CreateGroupBox(window, {{610, 310, 350, 35}, "", {"MS Sans Serif", 8}});
  // The callback holds `this`, so the panel must stay at its address while the field lives, and
  // Recompute needs secondsLabel_ to exist.
  correctionField_ = std::make_unique<TNumberField>(toolkit, *box_, TRect{118, 10, 50, 21},
                                                    ekCorrection, [this](int) { Recompute(); });
  toolkit.SetAccessibleName(*box_, ControlName(cnCorrectionBox));
  toolkit.SetAccessibleName(correctionField_->Field(), ControlName(cnCorrection));
  secondsLabel_ = toolkit.CreateLabel(*box_, {{185, 12, 56, 19}, "0", font, taRight, false});
  unitLabel_ = toolkit.CreateLabel(
      *box_, {{250, 12, 83, 19}, std::string(CorrectionUnit), font, taLeft, true});
  captionLabel_ = toolkit.CreateLabel(
      *box_, {{15, 12, 95, 19}, std::string(CorrectionCaption), font, taLeft, true});
}

void TCorrectionPanel::Recompute() {
  TRateCorrection correction;
  correction.CorrectionSteps = correctionField_->Value();
  // Every pass comes here, mostly with the seconds the label shows: a
  // caption written again is fitted to its place again.
  if (const auto seconds = SecondsText(CorrectionSecondsPerDay(correction));
      seconds != secondsLabel_->Caption())
    secondsLabel_->SetCaption(seconds);
  // The qualifier is needed: inside the class, the member CorrectionText hides the free function.
  correctionText_ = weektimer::CorrectionText(correction);
  // Comes last so that a listener reading CorrectionText() gets the new text.
  if (onCorrectionChanged_) onCorrectionChanged_();
}

}  // namespace weektimer
