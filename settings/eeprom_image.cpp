#include "settings/eeprom_image.h"

#include <stdexcept>

#include "settings/hex_text.h"

namespace weektimer {

TValueTexts ValueTexts(const TTimerSettings& settings) {
  TValueTexts texts;
  for (int n = 0; n < IntervalCount; ++n)
    for (TIntervalText index : {itOnTime, itOffTime, itDays})
      texts.Intervals[n][index] = IntervalText(settings.Intervals[n], index);
  texts.StartWeekday = StartWeekdayText(settings.Start);
  texts.StartTime = StartTimeText(settings.Start);
  texts.Correction = CorrectionText(settings.Correction);
  return texts;
}

std::string JoinImageText(const TValueTexts& texts) {
  std::string text;
  text.reserve(ImageTextLength);
  for (const auto& interval : texts.Intervals) text += interval[itOnTime] + interval[itOffTime];
  for (const auto& interval : texts.Intervals) text += interval[itDays];
  text += texts.StartWeekday;
  text += texts.StartTime;
  text += texts.Correction;
  text += ImageFiller;
  return text;
}

std::optional<TEepromImage> TEepromImage::FromText(std::string_view imageText) {
  if (imageText.size() != ImageTextLength) return std::nullopt;
  TEepromImage image;
  for (std::size_t a = 0; a < EepromSize; ++a) {
    auto byte = HexByteValue(imageText.substr(2 * a, 2));
    if (!byte) return std::nullopt;
    image.bytes_[a] = static_cast<std::uint8_t>(*byte);
  }
  return image;
}

TEepromImage TEepromImage::FromBytes(const std::array<std::uint8_t, EepromSize>& bytes) {
  TEepromImage image;
  image.bytes_ = bytes;
  return image;
}

TEepromImage BuildEepromImage(const TTimerSettings& settings) {
  for (const auto& interval : settings.Intervals)
    if (ClampInterval(interval)) throw std::out_of_range("interval time out of range");
  const auto& start = settings.Start;
  if (ClampStartHour(start.StartHour) || ClampStartMinute(start.StartMinute) ||
      start.StartWeekday > 6)
    throw std::out_of_range("start time or weekday out of range");
  const int steps = settings.Correction.CorrectionSteps;
  if (steps < MinCorrectionSteps || steps > MaxCorrectionSteps)
    throw std::out_of_range("correction out of range");
  // In range, every value text has its fixed width, so the text is complete.
  return *TEepromImage::FromText(JoinImageText(ValueTexts(settings)));
}

std::string ImageText(const TEepromImage& image) {
  std::string text;
  text.reserve(ImageTextLength);
  for (auto byte : image.Bytes()) text += ToHexText(byte, 2);
  return text;
}

}  // namespace weektimer
