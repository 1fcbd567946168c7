#include "settings/hex_text.h"

#include <gtest/gtest.h>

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

TEST(HexByteValue, ReadsOnlyTwoUpperCaseDigits) {
  EXPECT_EQ(HexByteValue("7F"), 0x7Fu);
  EXPECT_EQ(HexByteValue("00"), 0u);
  EXPECT_FALSE(HexByteValue("7f"));
  EXPECT_FALSE(HexByteValue("7"));
  EXPECT_FALSE(HexByteValue("7FF"));
  EXPECT_FALSE(HexByteValue("G0"));
}

}  // namespace
}  // namespace weektimer
