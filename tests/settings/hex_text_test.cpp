#include "settings/hex_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>

namespace weektimer {
namespace {

TEST(ToHexText, PadsToWidthAndGrowsOnlyWhenNeeded) {
  EXPECT_EQ(ToHexText(0, 4), "0000");
  EXPECT_EQ(ToHexText(450, 4), "01C2");
  EXPECT_EQ(ToHexText(0x59F, 4), "059F");
  EXPECT_EQ(ToHexText(0x1F, 2), "1F");
  EXPECT_EQ(ToHexText(0xABCDE, 4), "ABCDE");
  EXPECT_EQ(ToHexText(0xFFFFFFFFu, 2), "FFFFFFFF");
}

// The byte of a two-digit text, or nothing unless it is exactly two
// upper-case digits.
std::optional<unsigned> HexByte(std::string_view digits) {
  std::uint8_t byte = 0;
  if (!ReadUpperHexBytes(digits, std::span(&byte, 1))) return std::nullopt;
  return byte;
}

TEST(ReadUpperHexBytes, ReadsOnlyUpperCaseDigitsOfTheExactLength) {
  EXPECT_EQ(HexByte("7F"), 0x7Fu);
  EXPECT_EQ(HexByte("00"), 0u);
  EXPECT_FALSE(HexByte("7f"));
  EXPECT_FALSE(HexByte("7"));
  EXPECT_FALSE(HexByte("7FF"));
  EXPECT_FALSE(HexByte("G0"));
}

}  // namespace
}  // namespace weektimer
