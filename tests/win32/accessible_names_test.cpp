// What a screen reader hears of the Windows window: every control in it
// has a name, read back through Active Accessibility (oleacc) as an
// assistive technology reads it.
#include <oleacc.h>

#include <vector>

#include "tests/win32/window_fixture.h"
#include "ui/main_window.h"

namespace weektimer::testing {
namespace {

std::wstring AccessibleName(HWND window) {
  IAccessible* accessible = nullptr;
  if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                        __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&accessible))))
    return L"";
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  std::wstring text;
  if (accessible->get_accName(self, &name) == S_OK && name) text = name;
  SysFreeString(name);
  accessible->Release();
  return text;
}

std::vector<HWND> Descendants(HWND window) {
  std::vector<HWND> found;
  EnumChildWindows(
      window,
      [](HWND child, LPARAM list) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

using Win32AccessibleNamesTest = TWin32WindowTest;

TEST_F(Win32AccessibleNamesTest, EveryControlOfTheWindowHasAName) {
  HWND window = Win32Handle(window_->Window());
  const auto controls = Descendants(window);
  // The eight panels with their fields, boxes, labels and pictures at least.
  ASSERT_GT(controls.size(), 8u * 25);
  for (HWND control : controls) {
    wchar_t kind[64]{};
    GetClassNameW(control, kind, 64);
    RECT place{};
    GetWindowRect(control, &place);
    EXPECT_NE(AccessibleName(control), L"")
        << "a " << Utf8Text(kind) << " at " << place.left << "," << place.top;
  }
  EXPECT_NE(AccessibleName(window), L"");
}

TEST_F(Win32AccessibleNamesTest, NamesSayWhatAndWhere) {
  auto& panel = window_->IntervalPanel(3);
  EXPECT_EQ(AccessibleName(Field(panel.TimeField(ifOnHour))), L"Интервал 3, включить в, часов");
  EXPECT_EQ(AccessibleName(Field(panel.TimeField(ifOffMinute))), L"Интервал 3, отключить в, минут");
  EXPECT_EQ(AccessibleName(Win32Handle(panel.DayBox(3))), L"Интервал 3, четверг");
  EXPECT_EQ(AccessibleName(Win32Handle(panel.StatusPicture(stOnBeforeOff))),
            L"Интервал 3: включение до отключения");
  EXPECT_EQ(AccessibleName(Win32Handle(window_->StartTimePanel().WeekdayList())),
            L"Время при сбросе, день недели");
  EXPECT_EQ(AccessibleName(Win32Handle(window_->CodeLine())), L"Код EEPROM");
  // A button and a label say their own text.
  EXPECT_EQ(AccessibleName(Win32Handle(window_->WriteButton())), L"Записать в файл прошивки…");
}

}  // namespace
}  // namespace weektimer::testing
