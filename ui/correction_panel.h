// The group box in which the user sets the clock-rate correction, with the
// seconds per day it amounts to.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "settings/start_correction.h"
#include "ui/number_field.h"
#include "ui/toolkit/toolkit.h"

namespace weektimer {

class TCorrectionPanel {
 public:
  // `onCorrectionChanged` is raised at the end of every completed Recompute.
  TCorrectionPanel(TToolkit& toolkit, TContainer& window,
                   std::function<void()> onCorrectionChanged);

  // Reads the field (a started number counts as 0), shows the seconds per
  // day, stores CorrectionText and notifies.
  void Recompute();
  // Writes the steps into the field in decimal, which recomputes. The value
  // must be in range.
  void ShowCorrection(const TRateCorrection& correction) {
    correctionField_->Write(std::to_string(correction.CorrectionSteps));
  }
  // The text stored by the last Recompute; empty before the first.
  const std::string& CorrectionText() const { return correctionText_; }

  TNumberField& CorrectionField() { return *correctionField_; }
  TLabel& SecondsLabel() { return *secondsLabel_; }
  std::vector<TControl*> TabOrder() { return {&correctionField_->Field()}; }

 private:
  std::function<void()> onCorrectionChanged_;
  std::unique_ptr<TGroupBox> box_;
  std::unique_ptr<TNumberField> correctionField_;
  std::unique_ptr<TLabel> secondsLabel_;
  std::unique_ptr<TLabel> unitLabel_;
  std::unique_ptr<TLabel> captionLabel_;
  std::string correctionText_;
};

}  // namespace weektimer
