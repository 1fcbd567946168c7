#include "ui/number_field.h"

#include <algorithm>
#include <utility>

namespace weektimer {

namespace {
const TFont EntryFont{"Arial", 9, false, csCyrillic};
}

TNumberField::TNumberField(TToolkit& toolkit, TContainer& parent, TRect rect, TEntryKind kind,
                           std::function<void(int)> onValueChange)
    : kind_(kind),
      field_(toolkit.CreateEntryField(
          parent, {rect, last_.Text, EntryFont, taCenter, EntryMaxLength(kind), false})),
      onValueChange_(std::move(onValueChange)) {
  field_->SetOnTextChanged([this] { HandleTextChanged(); });
}

int TNumberField::Value() const { return EntryValue(kind_, last_.Text).value_or(0); }

void TNumberField::Write(std::string_view text) {
  keptCaret_ = field_->Caret();
  field_->SetText(text);
  keptCaret_.reset();
}

void TNumberField::HandleTextChanged() {
  if (restoring_) return;
  const std::string text = field_->Text();
  if (keptCaret_) {
    field_->SetCaret(std::min(*keptCaret_, static_cast<int>(text.size())));
    keptCaret_.reset();
  }
  const TEntryOutcome outcome = ApplyEntryRule(kind_, last_, {text, field_->Caret()});
  last_ = outcome.State;
  if (outcome.State.Text != text) {
    restoring_ = true;
    field_->SetText(outcome.State.Text);
    restoring_ = false;
  }
  field_->SetCaret(outcome.State.Caret);
  if (outcome.Value && onValueChange_) onValueChange_(*outcome.Value);
}

}  // namespace weektimer
