// What the calculator's number fields accept, refuse and refill, and where
// the caret goes: pure functions, shared by every toolkit backend.
//
// A field remembers its last accepted text. After every change of its text
// the rule of its kind decides, from the state before the change and the
// changed one, the state the field ends in and whether the change is a value
// change (which makes its panel compute).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace weektimer {

enum TEntryKind {
  ekIntervalTime,  // interval hour and minute fields: up to 2 decimal digits, not
                   // counting surplus leading zeros
  ekStartTime,     // start hour and minute fields: up to 3 decimal digits
  ekCorrection,    // correction steps: up to 3 characters of a correction number
};

// The longest text a field of that kind holds. The rules keep to it, not
// the control: a control's own limit would cut a paste ("0x1f" to "0x1")
// where the rules refuse it whole, and would keep a digit typed after an
// interval field's leading zero from reaching them.
int EntryMaxLength(TEntryKind kind);

// What a field shows: its text, the caret position in characters and the
// other end of the selection.
struct TEntryState {
  std::string Text;
  int Caret = 0;
  std::optional<int> Anchor = std::nullopt;  // nothing: no text selected
  // The "0" an emptied field was refilled with, which what is typed replaces
  // wherever the caret stands; false once the user typed into the field.
  bool Emptied = false;
  bool operator==(const TEntryState&) const = default;
};

struct TEntryOutcome {
  TEntryState State;         // what the field shows afterwards, and its new last accepted state
  std::optional<int> Value;  // the number of a value change; nothing: no value change
  bool operator==(const TEntryOutcome&) const = default;
};

// The outcome of a change that left `changed` in a field that showed `before`
// (its last accepted text, with the caret and selection it had then):
// - a number of the field's kind stands and is a value change with it; in an
//   interval field, leading zeros beyond two characters go ("012" is "12",
//   "007" is "07") and the caret moves left with the text, staying after the
//   character just typed;
// - an empty text is refilled with "0", caret after it: a value change with 0,
//   so what the field shows is what the panel computes with; characters
//   typed into that refill (no selection) take the place of its "0", so "-"
//   gives "-" and "5" typed before it gives "5", not "50";
// - digits other than zeros typed or pasted into any field whose whole text
//   is "0" (no selection) take the place of that "0" too, on either side of
//   it ("5" typed before it gives "5"); a sign, an "x" or a "0" stand beside
//   it ("-0", "0x", "00");
// - in a correction field, a started number ("+", "-", "$", "0x") stands and
//   counts as 0 at once;
// - anything else (a letter, a sign, a blank, too long: also a paste longer
//   than the field) is refused: `before` comes back whole, text, caret and
//   selection, and nothing changes.
TEntryOutcome ApplyEntryRule(TEntryKind kind, const TEntryState& before,
                             const TEntryState& changed);

// The number a field of that kind holds for `text`: a started correction
// number counts as 0; nothing for a text the field cannot hold.
std::optional<int> EntryValue(TEntryKind kind, std::string_view text);

}  // namespace weektimer
