// Key sequences for entry fields, as the window tests of every backend type
// them: plain characters (UTF-8) are typed, these stand for keys.
#pragma once

#include <ostream>
#include <string>

namespace weektimer::testing {

constexpr char KeyBackspace = '\b';
constexpr char KeyDelete = '\x7f';
constexpr char KeySelectAll = '\x01';
constexpr char KeyHome = '\x02';
constexpr char KeyEnd = '\x03';
constexpr char KeyLeft = '\x04';
constexpr char KeyRight = '\x05';

// What a field's control shows: its text, the caret (the end of the
// selection, where text is selected) and the selected text.
struct TShownField {
  std::string Text;
  int Caret = 0;
  std::string Selected;
  bool operator==(const TShownField&) const = default;
};

inline void PrintTo(const TShownField& shown, std::ostream* out) {
  *out << '"' << shown.Text << "\" caret " << shown.Caret << " selected \"" << shown.Selected
       << '"';
}

}  // namespace weektimer::testing
