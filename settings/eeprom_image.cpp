/*
 * BuildEepromImage checks the ranges, ValueTexts then renders the settings, JoinImageText strings
 * the texts together by walking EepromLayoutByAddress, and FromText parses the digits into bytes.
 * ImageText reverses that last step. The range check has to come first, since the widths of the
 * texts, and with them the parse, depend on it.
 */
#include "settings/eeprom_image.h"

#include <stdexcept>

#include "settings/hex_text.h"

namespace weektimer {

namespace {

TIntervalTexts IntervalTexts(const TSwitchInterval& interval) {
  // The order here must follow the values of TIntervalText, which index this array.
  return {IntervalText(interval, itOnTime), IntervalText(interval, itOffTime),
          IntervalText(interval, itDays)};
}

}  // namespace

TValueTexts ValueTexts(const TTimerSettings& settings) {
  TValueTexts texts;
  for (std::size_t i = 0; i < IntervalCount; ++i)
    texts.Intervals[i] = IntervalTexts(settings.Intervals[i]);
  texts.StartWeekday = StartWeekdayText(settings.Start);
  texts.StartTime = StartTimeText(settings.Start);
  texts.Correction = CorrectionText(settings.Correction);
  return texts;
}

// The view points into `texts`, so `texts` must outlive it.
std::string_view ItemText(const TValueTexts& texts, const TEepromItem& item) {
  // Intervals count from 1 and the array from 0, so interval 8 reads entry 7. Items without an
  // interval carry 0, and 0 - 1 would wrap to a huge index.
  const auto interval = static_cast<std::size_t>(item.Interval > 0 ? item.Interval - 1 : 0);
  switch (item.Kind) {
    case ikOnTime:
      return texts.Intervals[interval][itOnTime];
    case ikOffTime:
      return texts.Intervals[interval][itOffTime];
    case ikDays:
      return texts.Intervals[interval][itDays];
    case ikStartTime:
      return texts.StartTime;
    case ikStartWeekday:
      return texts.StartWeekday;
    case ikCorrection:
      return texts.Correction;
    case ikFiller:
      return ImageFiller;
  }
  // Reached only by a Kind outside the enumerators.
  return {};
}

std::string JoinImageText(const TValueTexts& texts) {
  std::string text;
  text.reserve(ImageTextLength);
  for (const auto index : EepromLayoutByAddress) text += ItemText(texts, EepromLayout[index]);
  return text;
}

std::optional<TEepromImage> TEepromImage::FromText(std::string_view imageText) {
  TEepromImage image;
  // A failed read may have filled some bytes already; that image is dropped, never returned.
  if (!ReadUpperHexBytes(imageText, image.bytes_)) return std::nullopt;
  return image;
}

TEepromImage TEepromImage::FromBytes(const std::array<std::uint8_t, EepromSize>& bytes) {
  TEepromImage image;
  image.bytes_ = bytes;
  return image;
}

TEepromImage BuildEepromImage(const TTimerSettings& settings) {
  // ClampInterval returns a value only for a broken limit, so a result here means out of range.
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
