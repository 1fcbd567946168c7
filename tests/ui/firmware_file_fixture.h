// The window for the tests of opening a firmware or code file and writing
// into a firmware file: settings to find in files, files made from images,
// and what the user does to the window.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "firmware/firmware_patch.h"
#include "firmware/hex_reader.h"
#include "tests/firmware/test_support.h"
#include "tests/support/files.h"
#include "tests/ui/fake_window_fixture.h"
#include "tests/ui/key_sequence.h"
#include "tests/ui/save_test_fixture.h"

namespace weektimer::testing {

// Settings unlike the defaults in every kind of value.
inline TTimerSettings FileSettings() {
  TTimerSettings settings;
  settings.Intervals[0] = {7, 30, 8, 15, {true, true, true, true, true, false, false}};
  settings.Intervals[1] = {22, 0, 6, 0, {false, false, false, false, false, true, true}};
  settings.Intervals[4] = {12, 5, 12, 5, {false, false, true, false, false, false, false}};
  settings.Intervals[7] = {23, 59, 0, 1, {}};
  settings.Start = {6, 7, 6};
  settings.Correction = {-12};
  return settings;
}

// A firmware file: program bytes, a configuration word and the region of
// `image`, as the patch writes it into a file without one.
inline std::string FirmwareText(const TEepromImage& image) {
  const auto program = test::FixtureBytes("wholly_missing.hex");
  return PatchFirmware(ReadHexFile(program), image).Text();
}

inline TEepromImage ImageWith(const TTimerSettings& settings, std::size_t address,
                              std::initializer_list<std::uint8_t> bytes) {
  auto raw = BuildEepromImage(settings).Bytes();
  for (const auto byte : bytes) raw[address++] = byte;
  return TEepromImage::FromBytes(raw);
}

inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

class FirmwareFileTest : public TFakeWindowTest {
 protected:
  // What the user does.
  void Click(TPushButton& button) { Fake(button).Click(); }
  // Drags the file from a file manager and drops it onto the window.
  void DropFile(const std::filesystem::path& path) {
    Fake(window_->Window()).DropFiles({Utf8(path)});
  }
  std::string Field(TNumberField& field) { return field.Field().Text(); }
  // What the controls show, all of them.
  std::vector<std::string> Controls() {
    std::vector<std::string> shown;
    for (int n = 1; n <= IntervalCount; ++n) {
      auto& panel = window_->IntervalPanel(n);
      for (auto field : {ifOnHour, ifOnMinute, ifOffHour, ifOffMinute})
        shown.push_back(Field(panel.TimeField(field)));
      std::string days;
      for (int day = 0; day < DaysPerWeek; ++day) days += panel.DayBox(day).Checked() ? 'x' : '.';
      shown.push_back(days);
    }
    shown.push_back(std::to_string(window_->StartTimePanel().WeekdayList().Selected()));
    shown.push_back(Field(window_->StartTimePanel().HourField()));
    shown.push_back(Field(window_->StartTimePanel().MinuteField()));
    shown.push_back(Field(window_->CorrectionPanel().CorrectionField()));
    return shown;
  }
  // Opens `bytes` through the open button.
  void Open(const std::string& bytes, const std::string& name = "firmware.hex") {
    WriteFileBytes(folder_ / name, bytes);
    toolkit_.OpenAnswer = (folder_ / name).string();
    Click(window_->OpenButton());
  }

  TScratchFolder folder_;
};

class WriteFirmware : public FirmwareFileTest {
 protected:
  WriteFirmware() {
    WriteFileBytes(firmware_, original_);
    toolkit_.OpenAnswer = firmware_.string();
  }
  std::string Message() {
    EXPECT_EQ(toolkit_.Messages.size(), 1u);
    return toolkit_.Messages.empty() ? "" : toolkit_.Messages.back().Text;
  }

  std::filesystem::path firmware_ = folder_ / "timer.hex";
  std::filesystem::path backup_ = folder_ / "timer.hex.bak";
  std::string original_ = test::FixtureBytes("records_32.hex");
};

}  // namespace weektimer::testing
