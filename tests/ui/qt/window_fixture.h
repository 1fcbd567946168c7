// The Qt widgets behind the layer's controls, and what a user does to them:
// keys of tests/ui/key_sequence.h as key events; any modal window that turns
// up unexpected fails the running test and is closed instead of blocking it.
#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <string_view>

#include "ui/number_field.h"
#include "ui/qt/qt_toolkit.h"

namespace weektimer::testing {

// Fails the running test on any modal window and closes it.
class TModalGuard {
 public:
  TModalGuard();

 private:
  QTimer timer_;
};

// Types a key sequence of tests/ui/key_sequence.h.
void TypeKeys(QWidget* widget, std::string_view keys);

QLineEdit* LineEdit(TEntryField& field);
QLineEdit* LineEdit(TNumberField& field);
QCheckBox* CheckBox(TCheckBox& box);
QComboBox* ComboBox(TDropDownList& list);

}  // namespace weektimer::testing
