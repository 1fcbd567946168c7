// The page as phones, tablets and zoomed or large-text browsers show it:
// every control a target a finger can take and a tap at its centre lands
// on, every text large enough and whole, nothing side by side on top of
// each other, nothing to scroll sideways; a whole session by touch; the
// names a screen reader says, in the order Tab takes; and a word for a
// browser that cannot run the page.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/ui/key_fuzz.h"
#include "tests/web/browser_driver.h"
#include "tests/web/page_fuzz_window.h"
#include "ui/control_names.h"

namespace weektimer {
namespace {

using testing::Browser;
using testing::InFirefox;

struct TScreen {
  std::string Name;
  int Width;
  int Height;
  int Scale;
  bool Touch;
};

nlohmann::json Viewport(const TScreen& screen) {
  return {{"width", screen.Width},
          {"height", screen.Height},
          {"deviceScaleFactor", screen.Scale},
          {"isMobile", screen.Touch},
          {"hasTouch", screen.Touch}};
}

constexpr double TargetSide = 44;
constexpr double SmallestText = 16;

// What the driver's layout reports, against the sizes a finger and an eye need.
void ExpectUsable(const nlohmann::json& layout) {
  for (const auto& target : layout["targets"]) {
    EXPECT_GE(target["width"], TargetSide) << target.dump();
    EXPECT_GE(target["height"], TargetSide) << target.dump();
    EXPECT_TRUE(target["hit"]) << "a tap at the centre misses " << target.dump();
  }
  for (const auto& text : layout["texts"]) {
    EXPECT_GE(text["size"], SmallestText) << text.dump();
    EXPECT_FALSE(text["clipped"]) << text.dump();
  }
  EXPECT_EQ(layout["overlaps"], nlohmann::json::array());
  EXPECT_FALSE(layout["sideways"]);
}

// The pictures no smaller than their own 85 × 25 pixels, one for each
// interval, beside its times.
void ExpectPicturesBesideTheirTimes(const nlohmann::json& layout) {
  EXPECT_EQ(layout["pictures"].size(), 8u);
  for (const auto& picture : layout["pictures"]) {
    EXPECT_GE(picture["width"], 85) << picture.dump();
    EXPECT_GE(picture["height"], 25) << picture.dump();
    EXPECT_TRUE(picture["beside"]) << picture.dump();
  }
}

class WebScreen : public ::testing::TestWithParam<TScreen> {
 protected:
  void SetUp() override {
    if (InFirefox()) GTEST_SKIP() << "phones and tablets are emulated in chromium";
  }
};

TEST_P(WebScreen, EveryTargetAndTextMeetsItsSizeAndNothingScrollsSideways) {
  Browser().Do({{"do", "open"}, {"viewport", Viewport(GetParam())}});
  const auto layout = Browser().Do({{"do", "layout"}});
  EXPECT_TRUE(layout["flowing"]);
  ExpectUsable(layout);
  ExpectPicturesBesideTheirTimes(layout);
  if (!GetParam().Touch) return;
  // Wrapped, the summary line is still one text: a tap selects all of it.
  const auto summary = Browser().Do({{"do", "tapSummary"}});
  EXPECT_EQ(summary["length"], 153);
  EXPECT_EQ(summary["start"], 0);
  EXPECT_EQ(summary["end"], 153);
}

// The fixed seed's steps, every click a tap: times, days, the start
// weekday, the correction and the saves, each checked against the window's code.
TEST_P(WebScreen, TouchSessionGivesTheCommandsCode) {
  if (!GetParam().Touch) GTEST_SKIP() << "no touch screen";
  const auto viewport = Viewport(GetParam());
  testing::RunKeyFuzz([&] { return std::make_unique<testing::TPageFuzzWindow>(viewport); },
                      testing::FuzzFixedSeed, 120);
}

// Zoom 200 % on a desktop's 1280 × 800 gives the page 640 × 400 CSS pixels
// at two device pixels each.
INSTANTIATE_TEST_SUITE_P(Screens, WebScreen,
                         ::testing::Values(TScreen{"Phone360x740", 360, 740, 3, true},
                                           TScreen{"Phone412x915", 412, 915, 3, true},
                                           TScreen{"Landscape740x360", 740, 360, 3, true},
                                           TScreen{"Tablet768x1024", 768, 1024, 3, true},
                                           TScreen{"Zoom200", 640, 400, 2, false}),
                         [](const ::testing::TestParamInfo<TScreen>& screen) {
                           return screen.param.Name;
                         });

// A smallest font size of 16 px on a desktop's screen: the controls flow,
// and no text runs into another or out of its control.
TEST(WebLargeText, MinimumFontSizeClipsNothing) {
  Browser().Do({{"do", "relaunch"}, {"minimumFontSize", 16}});
  Browser().Do({{"do", "open"}});
  const auto layout = Browser().Do({{"do", "layout"}});
  Browser().Do({{"do", "relaunch"}, {"minimumFontSize", 0}});
  EXPECT_TRUE(layout["flowing"]);
  for (const auto& text : layout["texts"]) EXPECT_FALSE(text["clipped"]) << text.dump();
  EXPECT_EQ(layout["overlaps"], nlohmann::json::array());
  EXPECT_FALSE(layout["sideways"]);
}

TEST(WebNames, EveryControlHasItsNameAndTheReadingOrderIsTheTabOrder) {
  if (InFirefox()) GTEST_SKIP() << "the accessibility tree is read through chromium";
  Browser().Do({{"do", "open"}});
  const auto names = Browser().Do({{"do", "names"}});
  std::set<std::string> read;
  nlohmann::json focusable = nlohmann::json::array();
  for (const auto& control : names["read"]) {
    EXPECT_NE(control["name"], "") << control.dump();
    read.insert(control["name"].get<std::string>());
    if (control["role"] != "image") focusable.push_back(control["name"]);
  }
  EXPECT_EQ(focusable, names["tabbed"]);

  std::vector<std::string> expected = {ControlName(cnStartWeekday), ControlName(cnStartHour),
                                       ControlName(cnStartMinute), ControlName(cnCorrection),
                                       ControlName(cnSummary)};
  for (int number = 1; number <= 8; ++number) {
    for (auto field : {ifOnHour, ifOnMinute, ifOffHour, ifOffMinute})
      expected.push_back(IntervalFieldName(number, field));
    for (int day = 0; day < DaysPerWeek; ++day) expected.push_back(IntervalDayName(number, day));
    // The picture shown at start.
    expected.push_back(IntervalStatusName(number, stNoDays));
  }
  for (const auto& name : expected) EXPECT_TRUE(read.count(name)) << name;
}

TEST(WebLacks, WithoutJavaScriptOrWebAssemblyThePageSaysWhy) {
  EXPECT_EQ(Browser().Do({{"do", "openWithout"}, {"without", "javascript"}})["text"],
            "Калькулятор не может работать: в этом браузере выключен JavaScript.");
  EXPECT_EQ(Browser().Do({{"do", "openWithout"}, {"without", "webassembly"}})["text"],
            "Калькулятор не может работать: этот браузер не выполняет WebAssembly.");
}

}  // namespace
}  // namespace weektimer
