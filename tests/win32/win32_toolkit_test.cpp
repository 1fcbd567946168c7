// The Windows backend keeps the layer's promises: every write reports a
// change, nested writes are handled before they return, the program's own
// writes to boxes and lists raise nothing, timers fire once from the loop,
// and the resources hold the pictures the panels name.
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

TEST_F(Win32ToolkitTest, EntryFieldReportsEveryWriteAndEveryKey) {
  auto field = toolkit_.CreateEntryField(*window_, {{0, 0, 50, 20}, "0", {}, taCenter, 3, false});
  std::vector<std::string> seen;
  field->SetOnTextChanged([&] { seen.push_back(field->Text()); });

  field->SetText("0");  // the same text
  field->SetText("12");
  TypeKeys(Win32Handle(*field), "3");
  TypeKeys(Win32Handle(*field), "4");  // refused: three characters at most
  EXPECT_EQ(seen, (std::vector<std::string>{"0", "12", "123"}));
  EXPECT_EQ(Shown(Win32Handle(*field)), (TShownField{"123", 3, ""}));
}

TEST_F(Win32ToolkitTest, WriteInsideHandlerIsHandledNestedBeforeTheWriteReturns) {
  auto field = toolkit_.CreateEntryField(*window_, {{0, 0, 50, 20}, "", {}, taLeft, 0, false});
  std::vector<std::string> events;
  field->SetOnTextChanged([&] {
    events.push_back("enter " + field->Text());
    if (field->Text() == "99") field->SetText("59");
    events.push_back("leave " + field->Text());
  });
  TypeKeys(Win32Handle(*field), "99");
  EXPECT_EQ(events, (std::vector<std::string>{"enter 9", "leave 9", "enter 99", "enter 59",
                                              "leave 59", "leave 59"}));
}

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

TEST_F(Win32ToolkitTest, ProgramWritesToBoxesAndListsRaiseNothing) {
  auto box = toolkit_.CreateCheckBox(*window_, {{0, 30, 15, 20}, "", {}, false});
  auto list = toolkit_.CreateDropDownList(*window_, {{0, 60, 100, 21}, {"a", "b", "c"}, 0, {}});
  std::vector<int> clicks, choices;
  box->SetOnClicked([&](bool checked) { clicks.push_back(checked); });
  list->SetOnChosen([&](int index) { choices.push_back(index); });
  window_->Show();

  box->SetChecked(true);
  list->SetSelected(2);
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(choices.empty());

  Click(Win32Handle(*box));
  SendMessageW(Win32Handle(*list), WM_KEYDOWN, VK_HOME, 1);
  EXPECT_EQ(clicks, (std::vector<int>{false}));
  EXPECT_EQ(choices, (std::vector<int>{0}));
  EXPECT_EQ(list->Selected(), 0);
}

TEST_F(Win32ToolkitTest, OneShotTimerFiresOnceFromTheMessageLoop) {
  int fired = 0;
  auto timer = toolkit_.CreateOneShotTimer(10, [&] { ++fired; });
  EXPECT_TRUE(timer->Pending());
  Sleep(50);
  EXPECT_EQ(fired, 0);  // not before the loop runs
  EXPECT_TRUE(PumpUntil(
      toolkit_, [&] { return fired > 0; }, 1000));
  PumpUntil(
      toolkit_, [] { return false; }, 100);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(timer->Pending());
}

TEST_F(Win32ToolkitTest, DestroyedTimerNeverFires) {
  int fired = 0;
  toolkit_.CreateOneShotTimer(10, [&] { ++fired; }).reset();
  PumpUntil(
      toolkit_, [] { return false; }, 100);
  EXPECT_EQ(fired, 0);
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
