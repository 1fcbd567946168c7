// What the window's Qt application needs before its first widget.
#pragma once

namespace weektimer {

// Qt's own texts (dialog labels and buttons, the overwrite question, the
// entry fields' context menus) in Russian, whatever the system's language,
// from the translation built into the program; and Qt's user settings (the
// file dialog's history) sent where nothing can be written, for the program
// keeps nothing between runs. Call once, after the QApplication is made.
void PrepareQtApplication();

}  // namespace weektimer
