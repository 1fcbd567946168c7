// The calculator's entry: the "/ih" switch, or the window and its message
// loop, with the file it was started with.
#pragma once

#include <string>
#include <vector>

#include "ui/toolkit/toolkit.h"

namespace weektimer {

constexpr std::string_view InfoSwitch = "/ih";

// `arguments` without the program name: the first exactly "/ih" shows the
// information box only; otherwise they name the file to open once the
// window has started (more than one are refused there). Returns the exit
// code.
int RunProgram(TToolkit& toolkit, const std::vector<std::string>& arguments);

}  // namespace weektimer
