#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace weektimer {

// `weektimer decode FILE [-f table|json]`: the settings a firmware or saved
// code file holds.
void AddDecodeCommand(CLI::App& app);

// The table or settings file ("table" or "json") of the HEX text read from
// `source`. Each finding in the EEPROM region goes to `messages` as a line of
// its own; a refused file or an error among the findings throws TCliError.
std::string DecodeFirmware(std::string_view text, const std::string& source,
                           const std::string& format, std::ostream& messages);

}  // namespace weektimer
