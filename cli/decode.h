#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace CLI {
class App;
}  // namespace CLI

namespace weektimer {

struct TDecodeOptions {
  std::string File;
  std::string Format = "table";  // or json
};

// `weektimer decode FILE [-f table|json]`: the settings a firmware or saved
// code file holds.
void RunDecode(const TDecodeOptions& options);

// The table or settings file ("table" or "json") of the HEX text `text`,
// read from `source`. Each finding in the EEPROM region goes to `messages` as a line of
// its own; a refused file or an error among the findings throws TCliError.
std::string DecodeFirmware(std::string_view text, const std::string& source,
                           const std::string& format, std::ostream& messages);

// Adds `decode` and its options to the command line, to run RunDecode.
void AddDecodeCommand(CLI::App& app);

}  // namespace weektimer
