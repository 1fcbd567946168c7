#include "firmware/hex_record.h"

#include "settings/hex_text.h"

namespace weektimer {

std::string HexAddressText(std::uint64_t address) {
  const auto high = static_cast<unsigned>(address >> 32);
  const auto low = static_cast<unsigned>(address & 0xFFFFFFFFu);
  return "0x" + (high != 0 ? ToHexText(high, 1) + ToHexText(low, 8) : ToHexText(low, 4));
}

}  // namespace weektimer
