// The calculator page in chromium: what it shows at start, the typing rules
// of every field kind (the table every backend runs), and the key fuzz with
// its fixed seed, all through the browser's own keyboard and mouse.
#include <gtest/gtest.h>

#include "code_output/code_text.h"
#include "code_output/summary.h"
#include "settings/eeprom_image.h"
#include "tests/support/case_name.h"
#include "tests/ui/key_fuzz.h"
#include "tests/ui/typing_cases.h"
#include "tests/web/browser_driver.h"
#include "tests/web/page_fuzz_window.h"

namespace weektimer {
namespace {

using testing::Browser;
using testing::TShownField;
using testing::TTypingCase;

// The fuzz's field number of a typing case's field.
int FieldNumber(testing::TFieldChoice choice) {
  switch (choice) {
    case testing::fcOnHour3:
      return 4 * 2 + ifOnHour;
    case testing::fcOnMinute3:
      return 4 * 2 + ifOnMinute;
    case testing::fcOffHour3:
      return 4 * 2 + ifOffHour;
    case testing::fcStartHour:
      return testing::FuzzStartHour;
    case testing::fcStartMinute:
      return testing::FuzzStartMinute;
    case testing::fcCorrection:
      return testing::FuzzCorrection;
  }
  return -1;
}

TEST(WebPage, StartsWithTheDefaultSummaryAndAsksForNothingOutside) {
  auto& browser = Browser();
  browser.Do({{"do", "open"}});
  EXPECT_EQ(browser.Do({{"do", "state"}})["summary"], SummaryText(ValueTexts(TTimerSettings{})));
  // The first focus: interval 1's on-hour field, its text selected.
  const auto field = browser.Do({{"do", "state"}})["fields"][0];
  EXPECT_EQ(field["start"], 0);
  EXPECT_EQ(field["end"], 1);
  EXPECT_EQ(browser.Do({{"do", "focused"}})["field"], "0");

  browser.Do({{"do", "keys"}, {"field", 0}, {"keys", "7"}});
  const std::string summary = browser.Do({{"do", "state"}})["summary"];
  EXPECT_EQ(summary.substr(0, 4), "01A4");
  EXPECT_EQ(browser.Do({{"do", "requestsOutside"}})["urls"], nlohmann::json::array());
}

// The summary line shows its whole text at the largest size up to its own
// 12 points, as laid out by the page itself: the default line at 12, and a
// line of wide digits (every time 0x?DD) smaller.
TEST(WebPage, SummaryLineTakesTheLargestSizeAtWhichItsWholeTextShows) {
  constexpr int OwnPoints = 12;
  auto& browser = Browser();
  browser.Do({{"do", "open"}});
  const auto largestShowingAll = [](const nlohmann::json& fit) {
    for (int size = OwnPoints; size > 1; --size)
      if (fit["widths"][static_cast<std::size_t>(size - 1)] <= fit["room"]) return size;
    return 1;
  };
  const auto atStart = browser.Do({{"do", "summaryFit"}});
  EXPECT_EQ(atStart["points"], OwnPoints);
  EXPECT_EQ(largestShowingAll(atStart), OwnPoints);

  // On 3:41 (0x00DD) and off 7:57 (0x01DD) in every interval.
  for (int interval = 0; interval < 8; ++interval)
    for (const auto& [offset, keys] : {std::pair{0, "3"}, {1, "41"}, {2, "7"}, {3, "57"}})
      browser.Do(
          {{"do", "keys"}, {"field", 4 * interval + offset}, {"keys", std::string("\x01") + keys}});
  const auto wide = browser.Do({{"do", "summaryFit"}});
  ASSERT_EQ(browser.Do({{"do", "state"}})["summary"].get<std::string>().substr(0, 10),
            "00DD  01DD");
  EXPECT_LT(wide["points"], OwnPoints);
  EXPECT_EQ(wide["points"], largestShowingAll(wide));
}

class WebTyping : public ::testing::TestWithParam<TTypingCase> {};

TEST_P(WebTyping, LeavesTheFieldAndTheSummaryAsTheTableSays) {
  const TTypingCase& row = GetParam();
  auto& browser = Browser();
  browser.Do({{"do", "open"}});
  const int field = FieldNumber(row.Field);
  for (const std::string& sequence : {row.Prepare, row.Keys}) {
    const testing::TKeysAndPaste split = testing::SplitPaste(sequence);
    browser.Do({{"do", "keys"}, {"field", field}, {"keys", std::string(split.Keys)}});
    if (split.Pastes)
      browser.Do({{"do", "paste"}, {"field", field}, {"text", std::string(split.Paste)}});
  }

  const auto state = browser.Do({{"do", "state"}});
  const auto& shown = state["fields"][static_cast<std::size_t>(field)];
  const std::string text = shown["text"];
  const int start = shown["start"], end = shown["end"];
  EXPECT_EQ((TShownField{text, shown["caret"],
                         text.substr(static_cast<std::size_t>(start),
                                     static_cast<std::size_t>(end - start))}),
            (TShownField{row.Text, row.Caret, row.Selected}));
  EXPECT_EQ(state["summary"], SummaryText(ValueTexts(testing::SettingsWith(row.Field, row.Value))));
}

INSTANTIATE_TEST_SUITE_P(IntervalFields, WebTyping,
                         ::testing::ValuesIn(testing::IntervalFieldCases()), testing::CaseName);
INSTANTIATE_TEST_SUITE_P(StartFields, WebTyping, ::testing::ValuesIn(testing::StartFieldCases()),
                         testing::CaseName);
INSTANTIATE_TEST_SUITE_P(CorrectionField, WebTyping,
                         ::testing::ValuesIn(testing::CorrectionFieldCases()), testing::CaseName);

// Fewer steps than the desktop backends take: each is a round trip to the
// browser.
constexpr int PageFuzzSteps = 600;

TEST(KeyFuzz, FieldsSummaryAndSavedCodeFollowTheControlsAtEveryStep) {
  testing::RunKeyFuzz([] { return std::make_unique<testing::TPageFuzzWindow>(); },
                      testing::FuzzFixedSeed, PageFuzzSteps);
}

}  // namespace
}  // namespace weektimer
