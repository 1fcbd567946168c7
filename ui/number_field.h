// An entry field of a panel that holds a number: the toolkit's entry field
// with the rules of its kind applied to every change of its text.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ui/entry_rules.h"
#include "ui/toolkit/toolkit.h"

namespace weektimer {

class TNumberField {
 public:
  // Creates the field with the text "0"; its kind's rules, not the control,
  // keep it to its maximum length.
  // `onValueChange` runs for every value change, with the number.
  TNumberField(TToolkit& toolkit, TContainer& parent, TRect rect, TEntryKind kind,
               std::function<void(int)> onValueChange);

  // The number the field holds now.
  int Value() const;
  // Writes text as the panel's own change: it goes through the same rules
  // (so an accepted number is a value change) and the caret stays where it was.
  void Write(std::string_view text);

  TEntryField& Field() { return *field_; }
  const TEntryField& Field() const { return *field_; }

 private:
  void HandleTextChanged();

  TEntryKind kind_;
  std::string text_ = "0";  // the last accepted text
  bool emptied_ = false;    // text_ is the "0" an emptied field was refilled with
  std::unique_ptr<TEntryField> field_;
  std::function<void(int)> onValueChange_;
  std::optional<int> keptCaret_;  // the caret to put back after the panel's own write
  bool restoring_ = false;        // our own write of a refused or refilled text
};

}  // namespace weektimer
