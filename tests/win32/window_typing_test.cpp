// Typing into every kind of field of the Windows window with the messages a
// keyboard sends: the same cases as the Qt window's, with the same results.
#include "tests/win32/window_fixture.h"

namespace weektimer::testing {
namespace {

class TypingTest : public TWindowTest, public ::testing::WithParamInterface<TTypingCase> {};

TEST_P(TypingTest, FieldEndsAsTypedRulesSay) {
  StartUp();
  HWND edit = Field(FieldOf(*window_, GetParam().Field));
  ExpectTypingCase(
      *window_, GetParam(), [&](const std::string& keys) { TypeKeys(edit, keys); },
      [&] { return Shown(edit); });
}

INSTANTIATE_TEST_SUITE_P(IntervalFields, TypingTest, ::testing::ValuesIn(IntervalFieldCases()),
                         [](const auto& info) { return info.param.Name; });
INSTANTIATE_TEST_SUITE_P(StartFields, TypingTest, ::testing::ValuesIn(StartFieldCases()),
                         [](const auto& info) { return info.param.Name; });
INSTANTIATE_TEST_SUITE_P(CorrectionField, TypingTest, ::testing::ValuesIn(CorrectionFieldCases()),
                         [](const auto& info) { return info.param.Name; });

}  // namespace
}  // namespace weektimer::testing
