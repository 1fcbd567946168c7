// The shared backend tests on the fake toolkit.
#include "tests/ui/backend_driver.h"
#include "tests/ui/fake_toolkit.h"

namespace weektimer::testing {

namespace {

// Calls on a control go through Fake(), which casts the layer's interface to the fake control
// behind it and throws for a foreign one.
class TFakeDriver : public TBackendDriver {
 public:
  TToolkit& Toolkit() override { return toolkit_; }
  void TypeKeys(TEntryField& field, std::string_view keys) override { Fake(field).Type(keys); }
  TShownField Shown(TEntryField& field) override { return Fake(field).Shown(); }
  void Click(TCheckBox& box) override { Fake(box).Click(); }
  void ChooseFirstByKey(TDropDownList& list) override { Fake(list).Choose(0); }
  // Time is the fake toolkit's own count, so a limit of 5000 milliseconds costs no real waiting.
  bool RunLoopUntil(const std::function<bool()>& done, int milliseconds) override {
    return toolkit_.RunUntil(done, milliseconds);
  }
  bool TabMoves(TControl& from, TControl& to) override {
    // No focus is moved: the answer comes from the window's tab order. A control whose window is
    // gone gives false, one outside the tab order throws.
    const auto* node = dynamic_cast<TFakeNode*>(&from);
    const TFakeWindow* window = node ? node->Window() : nullptr;
    return window && window->NextTabStop(from) == &to;
  }

 private:
  TFakeToolkit toolkit_;
};

}  // namespace

std::unique_ptr<TBackendDriver> MakeBackendDriver() { return std::make_unique<TFakeDriver>(); }

}  // namespace weektimer::testing
