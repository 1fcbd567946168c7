#pragma once

namespace CLI {
class App;
}

namespace weektimer {

// `weektimer encode`: settings in, the code text (or another form) out.
void AddEncodeCommand(CLI::App& app);

}  // namespace weektimer
