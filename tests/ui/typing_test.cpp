// Typing into every kind of field on the backend's own controls, keys sent
// as its keyboard sends them: what stands, what is refused or refilled,
// where the caret ends, how many passes a change causes, and that the
// summary line then matches what the fields show. One table, every backend.
#include "tests/support/case_name.h"
#include "tests/ui/backend_driver.h"
#include "tests/ui/typing_cases.h"

namespace weektimer::testing {
namespace {

class TypingTest : public TBackendWindowTest, public ::testing::WithParamInterface<TTypingCase> {};

TEST_P(TypingTest, FieldEndsAsTypedRulesSay) {
  StartUp();
  TEntryField& field = FieldOf(*window_, GetParam().Field).Field();
  ExpectTypingCase(
      *window_, GetParam(), [&](const std::string& keys) { driver_->TypeKeys(field, keys); },
      [&] { return driver_->Shown(field); });
}

INSTANTIATE_TEST_SUITE_P(IntervalFields, TypingTest, ::testing::ValuesIn(IntervalFieldCases()),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(StartFields, TypingTest, ::testing::ValuesIn(StartFieldCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(CorrectionField, TypingTest, ::testing::ValuesIn(CorrectionFieldCases()),
                         CaseName);

}  // namespace
}  // namespace weektimer::testing
