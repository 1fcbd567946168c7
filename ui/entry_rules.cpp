#include "ui/entry_rules.h"

#include <algorithm>

#include "settings/start_correction.h"

namespace weektimer {

int EntryMaxLength(TEntryKind kind) { return kind == ekIntervalTime ? 2 : 3; }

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

}  // namespace

std::optional<int> EntryValue(TEntryKind kind, std::string_view text) {
  if (static_cast<int>(text.size()) > EntryMaxLength(kind)) return std::nullopt;
  if (kind != ekCorrection) return DecimalValue(text);
  if (auto value = ParseCorrectionText(text)) return value;
  if (IsStartedCorrection(text)) return 0;
  return std::nullopt;
}

TEntryOutcome ApplyEntryRule(TEntryKind kind, const TEntryState& last, const TEntryState& changed) {
  if (changed.Text.empty()) return {{"0", 1}, 0};
  if (auto value = EntryValue(kind, changed.Text)) {
    const int caret = std::clamp(changed.Caret, 0, static_cast<int>(changed.Text.size()));
    return {{changed.Text, caret}, *value};
  }
  return {last, std::nullopt};
}

}  // namespace weektimer
