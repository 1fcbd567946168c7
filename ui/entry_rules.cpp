#include "ui/entry_rules.h"

#include <algorithm>

#include "settings/start_correction.h"

namespace weektimer {

int EntryMaxLength(TEntryKind kind) { return kind == ekIntervalTime ? 2 : 3; }

int EntryControlLength(TEntryKind kind) {
  return kind == ekIntervalTime ? 0 : EntryMaxLength(kind);
}

namespace {

std::optional<int> DecimalValue(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// "+", "-", "$", "0x": the start of a correction number that one more digit
// completes.
bool IsStartedCorrection(std::string_view text) {
  return !text.empty() && ParseCorrectionText(std::string(text) + "0").has_value();
}

// An interval field's text without the leading zeros that make it longer
// than the field's two characters; the caret and anchor move with the text.
TEntryState WithoutSurplusZeros(TEntryKind kind, TEntryState state) {
  if (kind != ekIntervalTime || !DecimalValue(state.Text)) return state;
  std::size_t surplus = 0;
  const std::size_t limit = static_cast<std::size_t>(EntryMaxLength(kind));
  while (state.Text.size() - surplus > limit && state.Text[surplus] == '0') ++surplus;
  if (surplus == 0) return state;
  state.Text.erase(0, surplus);
  const int shift = static_cast<int>(surplus);
  state.Caret = std::max(state.Caret - shift, 0);
  if (state.Anchor) state.Anchor = std::max(*state.Anchor - shift, 0);
  return state;
}

// The change typed into an emptied field without its refill "0": the text
// was inserted at the caret, before or after that "0".
TEntryState WithoutRefill(const TEntryState& before, TEntryState changed) {
  if (!before.Emptied || before.Anchor || changed.Text.size() <= before.Text.size()) return changed;
  if (before.Caret == 0 && changed.Text.back() == '0') {
    changed.Text.pop_back();
  } else if (before.Caret == 1 && changed.Text.front() == '0') {
    changed.Text.erase(0, 1);
    changed.Caret = std::max(changed.Caret - 1, 0);
    if (changed.Anchor) changed.Anchor = std::max(*changed.Anchor - 1, 0);
  }
  return changed;
}

}  // namespace

std::optional<int> EntryValue(TEntryKind kind, std::string_view text) {
  if (static_cast<int>(text.size()) > EntryMaxLength(kind)) return std::nullopt;
  if (kind != ekCorrection) return DecimalValue(text);
  if (auto value = ParseCorrectionText(text)) return value;
  if (IsStartedCorrection(text)) return 0;
  return std::nullopt;
}

TEntryOutcome ApplyEntryRule(TEntryKind kind, const TEntryState& before,
                             const TEntryState& changed) {
  if (changed.Text.empty()) return {{"0", 1, std::nullopt, true}, 0};
  TEntryState state = WithoutSurplusZeros(kind, WithoutRefill(before, changed));
  state.Emptied = false;
  if (auto value = EntryValue(kind, state.Text)) {
    const int length = static_cast<int>(state.Text.size());
    state.Caret = std::clamp(state.Caret, 0, length);
    if (state.Anchor) state.Anchor = std::clamp(*state.Anchor, 0, length);
    if (state.Anchor == state.Caret) state.Anchor.reset();
    return {state, *value};
  }
  return {before, std::nullopt};
}

}  // namespace weektimer
