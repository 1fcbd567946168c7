// Properties that hold for every setting: the summary line, the image text
// and the HEX records are three views of the same value texts.
#include <gtest/gtest.h>

#include <algorithm>

#include "code_output/code_text.h"
#include "code_output/summary.h"
#include "firmware/eeprom_decode.h"
#include "intel_hex/eeprom_records.h"
#include "settings/eeprom_layout.h"
#include "settings/hex_text.h"
#include "tests/property/random_settings.h"

namespace weektimer {
namespace {

constexpr int CaseCount = 4000;
constexpr std::uint32_t Seed = 20240611;

std::string WithoutBlanksAndBars(std::string text) {
  std::erase_if(text, [](char c) { return c == ' ' || c == '|'; });
  return text;
}

// The bytes a record's 42 digits after the colon spell.
std::vector<unsigned> RecordBytes(const std::string& record) {
  std::vector<std::uint8_t> bytes((record.size() - 1) / 2);
  EXPECT_TRUE(ReadUpperHexBytes(std::string_view(record).substr(1), bytes)) << record;
  return {bytes.begin(), bytes.end()};
}

// The value of an item as the settings give it, worked out from the fields
// here rather than through the value texts.
unsigned SettingValue(const TTimerSettings& settings, const TEepromItem& item) {
  const auto& interval =
      settings.Intervals[static_cast<std::size_t>(std::max(item.Interval, 1) - 1)];
  const auto& start = settings.Start;
  switch (item.Kind) {
    case ikOnTime:
      return interval.OnHour * 60 + interval.OnMinute;
    case ikOffTime:
      return interval.OffHour * 60 + interval.OffMinute;
    case ikDays: {
      unsigned mask = 0;
      for (std::size_t day = 0; day < DaysPerWeek; ++day)
        mask |= interval.Days[day] ? 1u << day : 0u;
      return mask;
    }
    case ikStartTime:
      return start.StartHour * 60 + start.StartMinute;
    case ikStartWeekday:
      return start.StartWeekday;
    case ikCorrection:
      return static_cast<unsigned>(0x8000 - settings.Correction.CorrectionSteps);
    case ikFiller:
      return FillerValue;
  }
  return 0;
}

// The image as the layout table places each value: high byte first at the
// item's address.
std::array<std::uint8_t, EepromSize> ImageFromTheLayout(const TTimerSettings& settings) {
  std::array<std::uint8_t, EepromSize> bytes{};
  for (const auto& item : EepromLayout) {
    const unsigned value = SettingValue(settings, item);
    for (unsigned i = 0; i < item.Size; ++i)
      bytes[item.Address + i] = static_cast<std::uint8_t>(value >> 8 * (item.Size - 1 - i));
  }
  return bytes;
}

class EncodingProperties : public ::testing::Test {
 protected:
  testing::TRandomSettings random_{Seed};
};

TEST_F(EncodingProperties, SummaryLineSpellsTheImageTextWithoutTheFiller) {
  for (int i = 0; i < CaseCount; ++i) {
    const auto settings = random_.Next();
    const auto summary = SummaryText(ValueTexts(settings));
    ASSERT_EQ(summary.size(), SummaryTextLength) << "case " << i;
    ASSERT_EQ(WithoutBlanksAndBars(summary) + std::string(ImageFiller),
              ImageText(BuildEepromImage(settings)))
        << "case " << i << ": " << summary;
  }
}

// The image comes from the joined value texts and the decode reads the
// table: both must put every item where the table says.
TEST_F(EncodingProperties, ImageAndDecodeFollowTheLayoutTable) {
  for (int i = 0; i < CaseCount; ++i) {
    const auto settings = random_.Next();
    const auto image = BuildEepromImage(settings);
    ASSERT_EQ(image.Bytes(), ImageFromTheLayout(settings))
        << "case " << i << ": " << ImageText(image);
    const auto decode =
        DecodeEepromRegion(ImageRegion(TEepromImage::FromBytes(ImageFromTheLayout(settings))));
    ASSERT_TRUE(decode.Findings.empty()) << "case " << i << ": " << decode.Findings[0].Kind;
    ASSERT_EQ(decode.Settings, settings) << "case " << i;
  }
}

TEST_F(EncodingProperties, EveryRecordSumsToAMultipleOf256AndCarriesItsImageBytes) {
  for (int i = 0; i < CaseCount; ++i) {
    const auto image = BuildEepromImage(random_.Next());
    for (unsigned r = 0; r < DataRecordCount; ++r) {
      const auto record = DataRecordLine(image, r);
      ASSERT_EQ(record.size(), DataRecordLength) << record;
      const auto bytes = RecordBytes(record);
      ASSERT_EQ(bytes.size(), 21u) << record;
      unsigned sum = 0;
      for (auto byte : bytes) sum += byte;
      ASSERT_EQ(sum % 256, 0u) << "case " << i << ": " << record;
      // Count, address, type, then each EEPROM byte followed by 0x00.
      ASSERT_EQ(bytes[0], 0x10u) << record;
      ASSERT_EQ(bytes[1] * 256 + bytes[2], EepromHexBase + 16 * r) << record;
      ASSERT_EQ(bytes[3], 0x00u) << record;
      for (unsigned slot = 0; slot < 8; ++slot) {
        ASSERT_EQ(bytes[4 + 2 * slot], image[8 * r + slot]) << record << " slot " << slot;
        ASSERT_EQ(bytes[5 + 2 * slot], 0x00u) << record << " slot " << slot;
      }
    }
  }
}

TEST_F(EncodingProperties, CodeTextIsAlways338BytesInEightCrLfLines) {
  for (int i = 0; i < CaseCount; ++i) {
    const auto text = CodeText(MakeCode(BuildEepromImage(random_.Next())));
    ASSERT_EQ(text.size(), CodeTextSize) << "case " << i;
    ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), CodeLineCount) << "case " << i;
    ASSERT_EQ(std::count(text.begin(), text.end(), '\r'), CodeLineCount) << "case " << i;
    ASSERT_TRUE(text.ends_with(std::string(EndRecord) + "\r\n")) << "case " << i;
  }
}

}  // namespace
}  // namespace weektimer
