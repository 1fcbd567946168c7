// The 48-byte data-EEPROM image of the timer and its 96-digit text form.
//
// The image is assembled as text: every value leaves the settings model as a
// fixed-width hex text, and the image text is their plain concatenation in
// the order of the layout table's addresses, the filler "FFFFFF" among them.
// The summary line is built from the same value texts, so a value's digits
// are the same in both.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "settings/eeprom_layout.h"
#include "settings/start_correction.h"
#include "settings/switch_interval.h"

namespace weektimer {

// The complete settings of the timer; every run starts from these defaults.
struct TTimerSettings {
  std::array<TSwitchInterval, IntervalCount> Intervals{};  // interval 1 first
  TStartTime Start{};
  TRateCorrection Correction{};
  bool operator==(const TTimerSettings&) const = default;
};

// The value texts of all settings, as the panels hand them to the window.
// A text that has not been computed yet is empty.
using TIntervalTexts = std::array<std::string, 3>;  // indexed by TIntervalText

struct TValueTexts {
  std::array<TIntervalTexts, IntervalCount> Intervals;  // interval 1 first
  std::string StartWeekday;
  std::string StartTime;
  std::string Correction;
};

// The value texts of settings whose fields are within their ranges.
TValueTexts ValueTexts(const TTimerSettings& settings);

constexpr std::size_t ImageTextLength = 2 * EepromSize;
constexpr std::string_view ImageFiller = "FFFFFF";

// The value text of an EEPROM item; "FFFFFF" for the filler.
std::string_view ItemText(const TValueTexts& texts, const TEepromItem& item);

// The image text: the items' texts in address order, the filler among them.
// It is 96 digits only when every text is present.
std::string JoinImageText(const TValueTexts& texts);

// The image as the firmware reads it: EEPROM address 0x00 first, two-byte
// values high byte first. It can only be made from a complete image text, so
// whoever holds one holds all 48 bytes.
class TEepromImage {
 public:
  // The image a text spells; nothing unless it is exactly 96 upper-case hex
  // digits.
  static std::optional<TEepromImage> FromText(std::string_view imageText);
  static TEepromImage FromBytes(const std::array<std::uint8_t, EepromSize>& bytes);

  std::uint8_t operator[](std::size_t address) const { return bytes_[address]; }
  const std::array<std::uint8_t, EepromSize>& Bytes() const { return bytes_; }
  bool operator==(const TEepromImage&) const = default;

 private:
  TEepromImage() = default;
  std::array<std::uint8_t, EepromSize> bytes_{};
};

// The image of settings that passed the limit rules (times in range, weekday
// 0..6, correction -99..999). Settings outside those ranges are a caller's
// fault and throw std::out_of_range.
TEepromImage BuildEepromImage(const TTimerSettings& settings);

// The 96-digit text of an image.
std::string ImageText(const TEepromImage& image);

}  // namespace weektimer
