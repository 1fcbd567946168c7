// What the Win32 controls make of the window's layout: the outer size and
// place on the screen, the frame's style, the caption and icon,
// and the places of the controls in their parents.
#include <algorithm>
#include <utility>
#include <vector>

#include "tests/ui/backend_driver.h"
#include "tests/win32/window_fixture.h"

namespace weektimer::testing {
namespace {

using Win32WindowTest = TBackendWindowTest;

// The rectangle of a control in its parent's client area.
RECT PlaceInParent(HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

TEST_F(Win32WindowTest, WindowHasItsFixedLayout) {
  HWND window = Win32Handle(window_->Window());
  RECT outer{};
  GetWindowRect(window, &outer);
  EXPECT_EQ(outer.right - outer.left, 985);
  EXPECT_EQ(outer.bottom - outer.top, 460);
  // Centred on the primary screen by the truncating formula.
  EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - 985) / 2);
  EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - 460) / 2);
  MINMAXINFO limits{};
  SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  EXPECT_EQ(limits.ptMinTrackSize.x, 985);
  EXPECT_EQ(limits.ptMaxTrackSize.y, 460);
  const auto style = GetWindowLongPtrW(window, GWL_STYLE);
  EXPECT_EQ(style & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
  EXPECT_EQ(GetClassLongPtrW(window, GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);

  wchar_t caption[200]{};
  GetWindowTextW(window, caption, 200);
  EXPECT_EQ(Utf8Text(caption), WindowCaption());
  EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_BIG, 0), 0);

  HWND codeLine = Win32Handle(window_->CodeLine());
  EXPECT_NE(GetWindowLongPtrW(codeLine, GWL_STYLE) & ES_READONLY, 0);
  const RECT line = PlaceInParent(codeLine);
  EXPECT_EQ(std::vector<long>({line.left, line.top, line.right, line.bottom}),
            std::vector<long>({10, 360, 960, 385}));
  // Its font, and every other: window_fonts_test.cpp.
  // The open and write buttons beside the save button.
  for (const auto& [button, place] :
       {std::pair{&window_->OpenButton(), std::vector<long>{265, 395, 435, 415}},
        std::pair{&window_->WriteButton(), std::vector<long>{445, 395, 660, 415}}}) {
    const RECT rect = PlaceInParent(Win32Handle(*button));
    EXPECT_EQ(std::vector<long>({rect.left, rect.top, rect.right, rect.bottom}), place);
  }

  HWND panel8 = GetParent(Win32Handle(window_->IntervalPanel(8).TimeField(ifOnHour).Field()));
  const RECT box = PlaceInParent(panel8);
  EXPECT_EQ(std::vector<long>({box.left, box.top, box.right, box.bottom}),
            std::vector<long>({845, 10, 960, 305}));
  wchar_t title[40]{};
  GetWindowTextW(panel8, title, 40);
  EXPECT_EQ(Utf8Text(title), "Интервал 8");
}

// On a screen too small for the window at its DPI (the test
// "...OnASmallScreen" runs it on a 1366 x 768 screen at 144 DPI), the
// window is laid out at the largest scale at which it fits the work area,
// every control alike, and stands in the middle of it.
TEST_F(Win32WindowTest, WindowTooLargeForTheScreenFitsItsWorkArea) {
  HWND window = Win32Handle(window_->Window());
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  const long areaWidth = area.right - area.left;
  const long areaHeight = area.bottom - area.top;
  if (MulDiv(985, dpi, 96) <= areaWidth && MulDiv(460, dpi, 96) <= areaHeight)
    GTEST_SKIP() << "the window fits the screen at " << dpi << " DPI";

  RECT outer{};
  GetWindowRect(window, &outer);
  const long width = outer.right - outer.left;
  const long height = outer.bottom - outer.top;
  EXPECT_LE(width, areaWidth);
  EXPECT_LE(height, areaHeight);
  EXPECT_NEAR(outer.left - area.left, (areaWidth - width) / 2.0, 1);
  EXPECT_NEAR(outer.top - area.top, (areaHeight - height) / 2.0, 1);
  // The largest scale: one side all but fills the work area.
  EXPECT_GE(std::max(width * 100 / areaWidth, height * 100 / areaHeight), 98);
  // Every control scaled alike: the summary line and interval 8 keep their
  // proportions to each other and to the client area.
  RECT client{};
  GetClientRect(window, &client);
  const RECT line = PlaceInParent(Win32Handle(window_->CodeLine()));
  const RECT box =
      PlaceInParent(GetParent(Win32Handle(window_->IntervalPanel(8).TimeField(ifOnHour).Field())));
  const double scale = (line.right - line.left) / 950.0;
  EXPECT_LT(scale, dpi / 96.0);
  EXPECT_NEAR(line.left, 10 * scale, 1);
  EXPECT_NEAR(line.top, 360 * scale, 1);
  EXPECT_NEAR(line.bottom - line.top, 25 * scale, 1);
  EXPECT_NEAR(box.right, 960 * scale, 1);
  EXPECT_NEAR(box.bottom, 305 * scale, 1);
  const RECT button = PlaceInParent(Win32Handle(window_->WriteButton()));
  EXPECT_NEAR(button.bottom, 415 * scale, 1);
  EXPECT_LE(button.bottom, client.bottom);
  EXPECT_LE(box.right, client.right);
}

}  // namespace
}  // namespace weektimer::testing
