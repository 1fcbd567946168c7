// The shared backend tests on the Win32 controls.
#include "tests/ui/backend_driver.h"
#include "tests/ui/recording_toolkit.h"
#include "tests/win32/window_fixture.h"

namespace weektimer::testing {

namespace {

class TWin32Driver : public TBackendDriver {
 public:
  TToolkit& Toolkit() override { return toolkit_; }
  void TypeKeys(TEntryField& field, std::string_view keys) override {
    // The namespace must be spelt out: inside the class the plain name finds this member, which
    // hides the free function that takes a window handle.
    testing::TypeKeys(Win32Handle(field), keys);
  }
  TShownField Shown(TEntryField& field) override { return testing::Shown(Win32Handle(field)); }
  void Click(TCheckBox& box) override { testing::Click(Win32Handle(box)); }
  void ChooseFirstByKey(TDropDownList& list) override {
    SendMessageW(Win32Handle(list), WM_KEYDOWN, VK_HOME, 1);
    // Bits 30 and 31 of the parameter say that the key was down before and is now going up, as in
    // a real release.
    SendMessageW(Win32Handle(list), WM_KEYUP, VK_HOME, 1 | (3u << 30));
  }
  bool RunLoopUntil(const std::function<bool()>& done, int milliseconds) override {
    return PumpUntil(toolkit_, done, milliseconds);
  }
  bool TabMoves(TControl& from, TControl& to) override {
    SetFocus(Win32Handle(from));
    MSG tab{Win32Handle(from), WM_KEYDOWN, VK_TAB, 1, 0, {}};
    // The focus counts only if PreTranslate took the message. The Tab is handed over directly and
    // not queued, so no message loop has to run.
    return toolkit_.PreTranslate(tab) && GetFocus() == Win32Handle(to);
  }

 private:
  TRecordingToolkit<TWin32Toolkit> toolkit_;
};

}  // namespace

std::unique_ptr<TBackendDriver> MakeBackendDriver() { return std::make_unique<TWin32Driver>(); }

}  // namespace weektimer::testing
