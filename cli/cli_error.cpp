#include "cli/cli_error.h"

#include <algorithm>

namespace weektimer {

namespace {

// The length of the UTF-8 character at the start of `text`, or 0 when its
// bytes are not one (a stray continuation byte, a cut or overlong sequence,
// a lead byte no character has).
std::size_t CharacterLength(std::string_view text) {
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if ((byte(i) & 0xC0) != 0x80) return 0;
  return length;
}

}  // namespace

std::string Shortened(std::string_view text) {
  std::string shown;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++characters) {
    if (characters == MaxQuotedCharacters) {
      shown += "\xE2\x80\xA6";  // "…"
      break;
    }
    const std::size_t length = CharacterLength(text.substr(i));
    if (length == 0) {
      shown += "\xEF\xBF\xBD";  // U+FFFD for the byte that starts no character
      ++i;
    } else {
      shown += text.substr(i, length);
      i += length;
    }
  }
  return shown;
}

std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  quoted += Shortened(text);
  quoted += "'";
  return quoted;
}

std::string ArgumentsShortened(std::string message,
                               const std::vector<std::string_view>& arguments) {
  std::vector<std::string_view> longOnes;
  for (const auto argument : arguments) {
    if (argument.size() <= MaxQuotedCharacters) continue;
    longOnes.push_back(argument);
    if (const auto equals = argument.find('=');
        argument.starts_with("--") && equals != argument.npos)
      longOnes.push_back(argument.substr(equals + 1));
  }
  // The longest first, so that a value is not cut inside the option that holds it.
  std::sort(longOnes.begin(), longOnes.end(),
            [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
  for (const auto text : longOnes) {
    if (text.size() <= MaxQuotedCharacters) continue;
    const auto shown = Shortened(text);
    for (auto at = message.find(text); at != std::string::npos;
         at = message.find(text, at + shown.size()))
      message.replace(at, text.size(), shown);
  }
  return message;
}

}  // namespace weektimer
