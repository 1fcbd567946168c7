// Key sequences for entry fields, as the window tests of every backend type
// them: plain characters (UTF-8) are typed, these stand for keys.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace weektimer::testing {

constexpr char KeyBackspace = '\b';
constexpr char KeyDelete = '\x7f';
constexpr char KeySelectAll = '\x01';
constexpr char KeyHome = '\x02';
constexpr char KeyEnd = '\x03';
constexpr char KeyLeft = '\x04';
constexpr char KeyRight = '\x05';
// What follows it, to the end of the sequence, is pasted whole: through the
// clipboard and the control's own paste.
constexpr char KeyPaste = '\x06';

// The key sequence that pastes `text`.
inline std::string Pasted(std::string_view text) { return KeyPaste + std::string(text); }

// A key sequence as the keys typed first and the text pasted after them
// (empty where nothing is pasted).
struct TKeysAndPaste {
  std::string_view Keys;
  std::string_view Paste;
  bool Pastes = false;
};

inline TKeysAndPaste SplitPaste(std::string_view keys) {
  const std::size_t paste = keys.find(KeyPaste);
  if (paste == std::string_view::npos) return {keys, {}, false};
  return {keys.substr(0, paste), keys.substr(paste + 1), true};
}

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
