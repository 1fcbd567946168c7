#include "ui/entry_rules.h"

#include <algorithm>

#include "settings/start_correction.h"

namespace weektimer {

int EntryMaxLength(TEntryKind kind) { return kind == ekIntervalTime ? 2 : 3; }

namespace {

// The number of a text of decimal digits; a paste can bring any number of
// them, so past the fields' numbers it stays at a bound instead of running
// over.
std::optional<int> DecimalValue(std::string_view text) {
  constexpr int Bound = 100000;
  if (text.empty()) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = std::min(value * 10 + (c - '0'), Bound);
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

// The change typed into a field whose whole text is "0", without that "0":
// the text was inserted at the caret, before or after it. An emptied
// field's refill gives way to anything; any other "0" to digits that make
// a number other than 0, so a sign or an "x" beside it and a typed "0" stand.
TEntryState WithoutLoneZero(const TEntryState& before, TEntryState changed) {
  if (before.Text != "0" || before.Anchor || changed.Text.size() <= before.Text.size())
    return changed;
  const bool after = before.Caret == 1;
  const std::size_t zero = after ? 0 : changed.Text.size() - 1;
  if (changed.Text[zero] != '0') return changed;
  std::string typed = changed.Text;
  typed.erase(zero, 1);
  if (!before.Emptied && DecimalValue(typed).value_or(0) == 0) return changed;
  changed.Text = std::move(typed);
  if (after) {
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
  TEntryState state = WithoutSurplusZeros(kind, WithoutLoneZero(before, changed));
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
