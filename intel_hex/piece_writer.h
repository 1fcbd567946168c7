// The way the program hands out a text it makes piece by piece (the code
// file, a patched firmware file), so that a large one need not be held whole.
#pragma once

#include <functional>
#include <string_view>

namespace weektimer {

// Takes the content piece by piece, in order.
using TPieceWriter = std::function<void(std::string_view)>;

}  // namespace weektimer
