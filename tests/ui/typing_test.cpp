// Typing into every kind of field with real key events: what stands, what
// is refused or refilled, where the caret ends, how many passes a change
// causes, and that the summary line then matches what the fields show.
#include <QTest>

#include "tests/ui/typing_cases.h"
#include "tests/ui/window_fixture.h"

namespace weektimer::testing {
namespace {

class TypingTest : public TWindowTest, public ::testing::WithParamInterface<TTypingCase> {};

TEST_P(TypingTest, FieldEndsAsTypedRulesSay) {
  StartUp();
  QLineEdit* edit = LineEdit(FieldOf(*window_, GetParam().Field));
  ExpectTypingCase(
      *window_, GetParam(), [&](const std::string& keys) { TypeKeys(edit, keys); },
      [&] {
        return TShownField{edit->text().toStdString(), edit->cursorPosition(),
                           edit->selectedText().toStdString()};
      });
}

INSTANTIATE_TEST_SUITE_P(IntervalFields, TypingTest, ::testing::ValuesIn(IntervalFieldCases()),
                         [](const auto& info) { return info.param.Name; });
INSTANTIATE_TEST_SUITE_P(StartFields, TypingTest, ::testing::ValuesIn(StartFieldCases()),
                         [](const auto& info) { return info.param.Name; });
INSTANTIATE_TEST_SUITE_P(CorrectionField, TypingTest, ::testing::ValuesIn(CorrectionFieldCases()),
                         [](const auto& info) { return info.param.Name; });

}  // namespace
}  // namespace weektimer::testing
