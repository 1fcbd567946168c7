// The key fuzz of tests/ui/key_fuzz.h on the real Windows window: keys go to
// the focused edit controls as keyboard messages, pastes through the
// clipboard and WM_PASTE, the boxes and the button get clicked, the weekday
// is chosen with the list's keys.
#include <fstream>
#include <iterator>

#include "tests/ui/key_fuzz.h"
#include "tests/win32/window_fixture.h"

namespace weektimer::testing {
namespace {

class TWin32FuzzWindow : public TFuzzWindow {
 public:
  TWin32FuzzWindow() : window_(toolkit_) {
    wchar_t folder[MAX_PATH]{};
    GetTempPathW(MAX_PATH, folder);
    // The process id keeps test runs side by side off each other's file; the destructor deletes
    // it.
    file_ = std::wstring(folder) + L"weektimer-fuzz-" + std::to_wstring(GetCurrentProcessId()) +
            L".txt";
    window_.Show();
    // No key is sent before the window has counted eight passes from the intervals. A timeout is
    // recorded as a failure, but construction goes on.
    EXPECT_TRUE(PumpUntil(
        toolkit_, [this] { return window_.PassCounts().FromIntervals >= 8; }, 5000));
    toolkit_.DialogAnswer = Utf8Text(file_);
  }
  ~TWin32FuzzWindow() override { DeleteFileW(file_.c_str()); }

  void Keys(int field, const std::string& keys) override {
    HWND edit = Edit(field);
    SetFocus(edit);
    TypeKeys(edit, keys);
  }
  void Paste(int field, const std::string& text) override { Keys(field, Pasted(text)); }
  void ClickDay(int panel, int weekday) override {
    Click(Win32Handle(window_.IntervalPanel(panel).DayBox(weekday)));
  }
  // Home comes first so that the result does not depend on the present choice: from entry 5, index
  // 2 goes to entry 0 and then two steps down to 2.
  void ChooseWeekday(int index) override {
    HWND list = Win32Handle(window_.StartTimePanel().WeekdayList());
    SetFocus(list);
    SendMessageW(list, WM_KEYDOWN, VK_HOME, 1);
    for (int i = 0; i < index; ++i) SendMessageW(list, WM_KEYDOWN, VK_DOWN, 1);
  }

  // The selection's start is counted back from the caret, which is taken as its end: caret 2 with
  // "59" selected gives 0 and 2.
  TFuzzField Field(int field) override {
    const TShownField shown = Shown(Edit(field));
    return {shown.Text, shown.Caret - static_cast<int>(shown.Selected.size()), shown.Caret};
  }
  bool DayChecked(int panel, int weekday) override {
    return SendMessageW(Win32Handle(window_.IntervalPanel(panel).DayBox(weekday)), BM_GETCHECK, 0,
                        0) == BST_CHECKED;
  }
  int Weekday() override {
    return static_cast<int>(
        SendMessageW(Win32Handle(window_.StartTimePanel().WeekdayList()), CB_GETCURSEL, 0, 0));
  }
  std::string SummaryLine() override { return Shown(Win32Handle(window_.CodeLine())).Text; }
  std::string Save() override {
    Click(Win32Handle(window_.SaveButton()));
    // Binary mode keeps the line ends as they were written. A file that cannot be opened gives an
    // empty string.
    std::ifstream in(file_.c_str(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  HWND Edit(int field) { return Win32Handle(FuzzField(window_, field).Field()); }

  // Must stay declared before window_, which is built from it: members are constructed in this
  // order and destroyed in reverse, so the window goes first.
  TRecordingToolkit<TWin32Toolkit> toolkit_;
  TMainWindow window_;
  std::wstring file_;
};

TEST(KeyFuzz, FieldsSummaryAndSavedCodeFollowTheControlsAtEveryStep) {
  RunKeyFuzzAsAsked([] { return std::make_unique<TWin32FuzzWindow>(); });
}

}  // namespace
}  // namespace weektimer::testing
