/*
 * Checks how timer settings become the 48-byte EEPROM image and its text of 96 hex digits.
 * Settings are built into an image, which is then read back byte by byte, as text, and from that
 * text again. The remaining tests cover refusals: a text that is not complete and upper case gives
 * no image, and a setting outside its range throws.
 */
#include "settings/eeprom_image.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace weektimer {
namespace {

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// The expected text follows the address order: sixteen times, eight weekday masks, start weekday,
// start time, correction and three filler bytes, which makes 64+16+2+4+4+6 = 96 digits.
TEST(EepromImage, DefaultsGiveZerosCorrection8000AndFiller) {
  const auto image = BuildEepromImage({});
  EXPECT_EQ(ImageText(image),
            Repeat("0000", 16) + Repeat("00", 8) + "00" + "0000" + "8000" + "FFFFFF");
  for (std::size_t a = 0; a <= 0x2A; ++a) EXPECT_EQ(image[a], 0) << a;
  EXPECT_EQ(image[0x2B], 0x80);
  EXPECT_EQ(image[0x2C], 0x00);
  EXPECT_EQ(image[0x2D], 0xFF);
  EXPECT_EQ(image[0x2F], 0xFF);
}

// Times are minute counts: 7:30 is 450 = 0x01C2. The times of interval n start at 4 * (n - 1), so
// interval 8 starts at 0x1C, and its mask is at 0x20 + 7. The correction word is 0x8000 - 999 =
// 0x7C19.
TEST(EepromImage, PlacesEveryValueAtItsAddressHighByteFirst) {
  TTimerSettings settings;
  settings.Intervals[0] = {7, 30, 8, 15, {true}};  // 01C2 01EF, mask 01
  settings.Intervals[7] = {23, 59, 22, 0, {false, false, false, false, false, true, true}};
  settings.Start = {23, 59, 6};
  settings.Correction = {999};
  const auto image = BuildEepromImage(settings);
  const std::array<std::pair<std::size_t, int>, 14> expected{{
      {0x00, 0x01},
      {0x01, 0xC2},
      {0x02, 0x01},
      {0x03, 0xEF},  // interval 1
      {0x1C, 0x05},
      {0x1D, 0x9F},
      {0x1E, 0x05},
      {0x1F, 0x28},  // interval 8 ends at 0x1F
      {0x20, 0x01},
      {0x27, 0x60},  // masks of intervals 1 and 8
      {0x28, 0x06},
      {0x29, 0x05},
      {0x2A, 0x9F},  // start weekday and time
      {0x2B, 0x7C},  // correction word high
  }};
  for (auto [address, value] : expected) EXPECT_EQ(image[address], value) << "address " << address;
  EXPECT_EQ(image[0x2C], 0x19);
}

TEST(EepromImage, ImageTextSpellsEachByteAtItsPosition) {
  TTimerSettings settings;
  settings.Intervals[2] = {12, 0, 6, 0, {true, true, true, true, true, true, true}};
  settings.Correction = {-99};
  const auto image = BuildEepromImage(settings);
  const auto text = ImageText(image);
  // The length must hold before the loop, since substr throws when it starts past the end of a
  // short text.
  ASSERT_EQ(text.size(), ImageTextLength);
  for (std::size_t a = 0; a < EepromSize; ++a)
    EXPECT_EQ(std::stoul(text.substr(2 * a, 2), nullptr, 16), image[a]) << a;
  EXPECT_EQ(TEepromImage::FromText(text), image);
}

TEST(EepromImage, OnlyACompleteUpperCaseTextMakesAnImage) {
  const std::string full = ImageText(BuildEepromImage({}));
  EXPECT_TRUE(TEepromImage::FromText(full));
  EXPECT_FALSE(TEepromImage::FromText(full.substr(0, 95)));
  EXPECT_FALSE(TEepromImage::FromText(full + "0"));
  EXPECT_FALSE(TEepromImage::FromText(""));
  std::string lower = full;
  // Digit 93 belongs to the FFFFFF filler, so the new text differs in letter case alone and not in
  // value.
  lower[93] = 'f';
  EXPECT_FALSE(TEepromImage::FromText(lower));
  std::string blank = full;
  blank[10] = ' ';
  EXPECT_FALSE(TEepromImage::FromText(blank));
}

// A start-up pass sees empty texts of panels that have not computed yet.
TEST(EepromImage, JoiningIncompleteTextsGivesNoImage) {
  auto texts = ValueTexts({});
  texts.Intervals[7] = {};
  // An interval adds 4+4+2 digits, so one without texts leaves 86 of the 96.
  EXPECT_EQ(JoinImageText(texts).size(), ImageTextLength - 10);
  EXPECT_FALSE(TEepromImage::FromText(JoinImageText(texts)));
}

// Each object breaks one limit by one and keeps defaults elsewhere, so no other field can cause
// the throw.
TEST(EepromImage, SettingsOutsideTheirRangesAreRefused) {
  TTimerSettings hour;
  hour.Intervals[4].OffHour = 24;
  EXPECT_THROW(BuildEepromImage(hour), std::out_of_range);
  TTimerSettings weekday;
  weekday.Start.StartWeekday = 7;
  EXPECT_THROW(BuildEepromImage(weekday), std::out_of_range);
  TTimerSettings correction;
  correction.Correction.CorrectionSteps = 1000;
  EXPECT_THROW(BuildEepromImage(correction), std::out_of_range);
}

}  // namespace
}  // namespace weektimer
