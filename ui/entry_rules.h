// What the calculator's number fields accept, refuse and refill, and where
// the caret goes: pure functions, shared by every toolkit backend.
//
// A field remembers its last accepted text and the caret that came with it.
// After every change of its text the rule of its kind decides the state the
// field ends in and whether the change is a value change (which makes its
// panel compute).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace weektimer {

enum TEntryKind {
  ekIntervalTime,  // interval hour and minute fields: up to 2 decimal digits
  ekStartTime,     // start hour and minute fields: up to 3 decimal digits
  ekCorrection,    // correction steps: up to 3 characters of a correction number
};

// The longest text of a field of that kind.
int EntryMaxLength(TEntryKind kind);

// What a field shows: its text and the caret position in characters.
struct TEntryState {
  std::string Text;
  int Caret = 0;
  bool operator==(const TEntryState&) const = default;
};

struct TEntryOutcome {
  TEntryState State;         // what the field shows afterwards, and its new last accepted state
  std::optional<int> Value;  // the number of a value change; nothing: no value change
  bool operator==(const TEntryOutcome&) const = default;
};

// The outcome of a change that left `changed` in a field whose last accepted
// state is `last`:
// - a number of the field's kind stands and is a value change with it;
// - an empty text is refilled with "0", caret after it: a value change with 0,
//   so what the field shows is what the panel computes with;
// - in a correction field, a started number ("+", "-", "$", "0x") stands and
//   counts as 0 at once;
// - anything else (a letter, a sign, a blank, too long) is refused: the last
//   accepted text and caret come back and nothing changes.
TEntryOutcome ApplyEntryRule(TEntryKind kind, const TEntryState& last, const TEntryState& changed);

// The number a field of that kind holds for `text`: a started correction
// number counts as 0; nothing for a text the field cannot hold.
std::optional<int> EntryValue(TEntryKind kind, std::string_view text);

}  // namespace weektimer
