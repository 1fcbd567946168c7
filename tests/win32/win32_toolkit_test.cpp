// What the Windows backend promises besides the layer's rules
// (tests/ui/toolkit_rules_test.cpp runs those here too): UTF-8 texts on
// UTF-16 controls, labels sized to their text, a list's choice by mouse,
// child windows that go with their parent, and the resources holding the
// pictures the panels name.
#include "tests/win32/window_fixture.h"
#include "ui/interval_panel.h"

namespace weektimer::testing {
namespace {

class Win32ToolkitTest : public ::testing::Test {
 protected:
  Win32ToolkitTest()
      : window_(toolkit_.CreateMainWindow({"test", "ICON0", {300, 200}, 0, 0, {}})) {}
  TWin32Toolkit toolkit_;
  std::unique_ptr<TWindow> window_;
};

TEST_F(Win32ToolkitTest, TextsTravelAsUtf8) {
  auto label = toolkit_.CreateLabel(*window_, {{0, 0, 10, 19}, "Код EEPROM", {}, taLeft, true});
  wchar_t text[32]{};
  GetWindowTextW(Win32Handle(*label), text, 32);
  EXPECT_EQ(std::wstring(text), L"Код EEPROM");
  EXPECT_EQ(label->Caption(), "Код EEPROM");
  // Sized to its text: wider than the ten pixels it was given.
  RECT rect{};
  GetClientRect(Win32Handle(*label), &rect);
  EXPECT_GT(rect.right, 10);
}

TEST_F(Win32ToolkitTest, EntryChosenWithTheMouseIsReported) {
  auto list = toolkit_.CreateDropDownList(*window_, {{0, 60, 100, 21}, {"a", "b", "c"}, 0, {}});
  std::vector<int> choices;
  list->SetOnChosen([&](int index) { choices.push_back(index); });
  // What the list sends its parent when the user picks an entry with the mouse.
  HWND handle = Win32Handle(*list);
  SendMessageW(handle, CB_SETCURSEL, 2, 0);
  SendMessageW(GetParent(handle), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(handle), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(handle));
  EXPECT_EQ(choices, (std::vector<int>{2}));
  EXPECT_EQ(list->Selected(), 2);
}

TEST_F(Win32ToolkitTest, ControlsOfAGroupBoxGoBeforeIt) {
  auto box = toolkit_.CreateGroupBox(*window_, {{0, 0, 100, 100}, "box", {}});
  auto field = toolkit_.CreateEntryField(*box, {{5, 20, 50, 20}, "1", {}, taLeft, 0, false});
  HWND fieldWindow = Win32Handle(*field);
  box.reset();  // the parent first: the field's window goes with it
  EXPECT_FALSE(IsWindow(fieldWindow));
  EXPECT_EQ(Win32Handle(*field), nullptr);
  field.reset();  // and its object finds nothing left to destroy
}

// Every panel's four resource names hold 85 x 25 pictures of 32 bits.
TEST(Win32ResourcesTest, AllStatusBitmapsAndTheIconAreThere) {
  for (int number = 0; number < 32; ++number) {
    const std::wstring name = L"BITMAP" + std::to_wstring(number);
    auto bitmap = static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), name.c_str(),
                                                  IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(bitmap, nullptr) << number;
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 85) << number;
    EXPECT_EQ(info.bmHeight, 25) << number;
    EXPECT_EQ(info.bmBitsPixel, 32) << number;
    DeleteObject(bitmap);
  }
  HICON icon =
      static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"ICON0", IMAGE_ICON, 48, 48, 0));
  ASSERT_NE(icon, nullptr);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon, &info));
  BITMAP colour{};
  GetObjectW(info.hbmColor, sizeof colour, &colour);
  EXPECT_EQ(colour.bmWidth, 48);
  EXPECT_EQ(colour.bmBitsPixel, 32);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  DestroyIcon(icon);
}

// Panel k's pictures are resources 4k-4 .. 4k-1, one copy of each status.
TEST(Win32ResourcesTest, CopiesHoldTheSamePixels) {
  auto pixels = [](int number) {
    const std::wstring name = L"BITMAP" + std::to_wstring(number);
    auto bitmap = static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), name.c_str(),
                                                  IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    DIBSECTION section{};
    GetObjectW(bitmap, sizeof section, &section);
    const auto* bits = static_cast<const unsigned char*>(section.dsBm.bmBits);
    std::vector<unsigned char> copy(bits, bits + 85 * 25 * 4);
    DeleteObject(bitmap);
    return copy;
  };
  for (int status = 0; status < 4; ++status) {
    const auto first = pixels(status);
    for (int panel = 1; panel < 8; ++panel) EXPECT_EQ(pixels(4 * panel + status), first);
    for (int other = 0; other < 4; ++other)
      if (other != status) {
        EXPECT_NE(pixels(other), first) << status << " " << other;
      }
  }
  // The picture the panels show for "no day" has the orange NON in it.
  const auto noDays = pixels(2);
  const int column = 24, row = 10;  // in a bottom-up bitmap of BGRA pixels
  const auto* pixel = &noDays[((25 - 1 - row) * 85 + column) * 4];
  EXPECT_EQ(std::vector<int>({pixel[2], pixel[1], pixel[0]}), std::vector<int>({255, 106, 0}));
  EXPECT_EQ(StatusBitmapResource(stNoDays), "BITMAP2");
}

}  // namespace
}  // namespace weektimer::testing
