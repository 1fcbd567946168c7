#include "cli/cli_error.h"

namespace weektimer {

std::string Shortened(std::string_view text) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A character starts at every byte that does not continue one.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (characters == MaxQuotedCharacters) {
      std::string cut(text.substr(0, i));
      cut += "\xE2\x80\xA6";  // "…"
      return cut;
    }
    ++characters;
  }
  return std::string(text);
}

std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  quoted += Shortened(text);
  quoted += "'";
  return quoted;
}

}  // namespace weektimer
