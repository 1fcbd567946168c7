#include "ui/number_field.h"

#include <algorithm>
#include <utility>

namespace weektimer {

namespace {

const TFont EntryFont{"Arial", 9, false, csCyrillic};

TEntryState StateOf(std::string text, TTextSelection selection) {
  TEntryState state{std::move(text), selection.Caret, std::nullopt};
  if (selection.Anchor != selection.Caret) state.Anchor = selection.Anchor;
  return state;
}

TTextSelection SelectionOf(const TEntryState& state) {
  return {state.Anchor.value_or(state.Caret), state.Caret};
}

}  // namespace

TNumberField::TNumberField(TToolkit& toolkit, TContainer& parent, TRect rect, TEntryKind kind,
                           std::function<void(int)> onValueChange)
    : kind_(kind),
      // The correction field also takes a sign, "$" and "0x": it keeps the
      // whole keyboard.
      field_(
          toolkit.CreateEntryField(parent, {.Rect = rect,
                                            .Text = text_,
                                            .Font = EntryFont,
                                            .Alignment = taCenter,
                                            .Keypad = kind == ekCorrection ? kpText : kpDigits})),
      onValueChange_(std::move(onValueChange)) {
  field_->SetOnTextChanged([this] { HandleTextChanged(); });
}

int TNumberField::Value() const { return EntryValue(kind_, text_).value_or(0); }

void TNumberField::Write(std::string_view text) {
  keptCaret_ = field_->Caret();
  field_->SetText(text);
  keptCaret_.reset();
}

void TNumberField::HandleTextChanged() {
  if (restoring_) return;
  const std::string text = field_->Text();
  // Between changes the field shows the last accepted text, so the state
  // before this change is that text with the selection it had then.
  TEntryState before = StateOf(text_, field_->SelectionBeforeChange());
  before.Emptied = emptied_;
  if (keptCaret_) {
    // The panel's own write replaces the whole text, as if it were all
    // selected: nothing of a lone "0" or a refill stays, and none gives
    // way to what is written ("100" written before a "0" is 100, not 10).
    before.Anchor = 0;
    before.Caret = static_cast<int>(text_.size());
    before.Emptied = false;
    field_->SetCaret(std::min(*keptCaret_, static_cast<int>(text.size())));
    keptCaret_.reset();
  }
  const TEntryOutcome outcome = ApplyEntryRule(kind_, before, StateOf(text, field_->Selection()));
  text_ = outcome.State.Text;
  emptied_ = outcome.State.Emptied;
  if (outcome.State.Text != text) {
    restoring_ = true;
    field_->SetText(outcome.State.Text);
    restoring_ = false;
  }
  field_->SetSelection(SelectionOf(outcome.State));
  if (outcome.Value && onValueChange_) onValueChange_(*outcome.Value);
}

}  // namespace weektimer
