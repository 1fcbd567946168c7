// The calculator's entry: the "/ih" switch, or the window and its message loop.
#pragma once

#include <string>
#include <vector>

#include "ui/toolkit/toolkit.h"

namespace weektimer {

constexpr std::string_view InfoSwitch = "/ih";

// `arguments` without the program name. Returns the exit code.
int RunProgram(TToolkit& toolkit, const std::vector<std::string>& arguments);

}  // namespace weektimer
