// The window's fonts on Windows: each is the face named or the nearest one
// installed, the summary line always shows its whole text, and every label
// and list shows its text within its place, also where no narrow face is
// installed (the test "...WithoutNarrowFaces" runs these tests in a wine
// prefix of their own without font replacements, where fontconfig hides
// every narrow face) and where DejaVu is the only face ("...DejaVuOnly").
#include <algorithm>
#include <vector>

#include "tests/win32/calculator_run.h"
#include "tests/win32/window_fixture.h"
#include "ui/toolkit/font_faces.h"

namespace weektimer::testing {
namespace {

int CALLBACK Found(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool Installed(const std::string& face) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  WideText(face).copy(wanted.lfFaceName, LF_FACESIZE - 1);
  bool found = false;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &wanted, &Found, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

LOGFONTW FontOf(HWND control) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font;
}

int PointSize(const LOGFONTW& font) {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return MulDiv(-font.lfHeight, 72, dpi);
}

// The width of the control's text in its font at another point size.
int TextWidth(HWND control, int pointSize) {
  LOGFONTW font = FontOf(control);
  HDC dc = GetDC(control);
  font.lfHeight = -MulDiv(pointSize, GetDeviceCaps(dc, LOGPIXELSY), 72);
  HFONT sized = CreateFontIndirectW(&font);
  HGDIOBJ previous = SelectObject(dc, sized);
  const std::wstring text = WideText(Shown(control).Text);
  SIZE extent{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(dc, previous);
  DeleteObject(sized);
  ReleaseDC(control, dc);
  return extent.cx;
}

// The room the edit control gives its text: its formatting rectangle.
int TextRoom(HWND edit) {
  RECT rect{};
  SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
  return rect.right - rect.left;
}

class FontsTest : public TWin32WindowTest {
 protected:
  // The summary of settings whose texts hold the widest hex letters.
  void ShowWideSummary() {
    StartUp();
    const std::string selectAll(1, KeySelectAll);
    for (int panel = 1; panel <= IntervalCount; ++panel) {
      TypeKeys(Field(window_->IntervalPanel(panel).TimeField(ifOnHour)), selectAll + "23");
      TypeKeys(Field(window_->IntervalPanel(panel).TimeField(ifOffMinute)), selectAll + "59");
    }
    TypeKeys(Field(window_->CorrectionPanel().CorrectionField()), selectAll + "$dd");
  }
  HWND Summary() { return Win32Handle(window_->CodeLine()); }
};

TEST_F(FontsTest, EveryFontIsTheNamedFaceOrTheNearestInstalled) {
  auto nearestInstalled = [](const std::string& name, HWND control) {
    const std::string face = Utf8Text(FontOf(control).lfFaceName);
    const auto faces = NearestFaces(name);
    // None of them installed: the system's own choice stands in.
    if (std::none_of(faces.begin(), faces.end(), Installed)) return std::string();
    const auto at = std::find(faces.begin(), faces.end(), face);
    if (at == faces.end()) return "\"" + face + "\" is no face near " + name;
    if (!Installed(face)) return "\"" + face + "\" is not installed";
    for (auto before = faces.begin(); before != at; ++before)
      if (Installed(*before))
        return "\"" + *before + "\" is installed and nearer to " + name + " than \"" + face + "\"";
    return std::string();
  };
  EXPECT_EQ(nearestInstalled("Arial Narrow", Summary()), "");
  EXPECT_EQ(nearestInstalled("Arial", Field(window_->IntervalPanel(1).TimeField(ifOnHour))), "");
  EXPECT_EQ(nearestInstalled("MS Sans Serif", Win32Handle(window_->SaveButton())), "");
}

TEST_F(FontsTest, SummaryLineShowsItsWholeTextAtTheLargestSizeThatFits) {
  ShowWideSummary();
  ASSERT_EQ(Shown(Summary()).Text.size(), 153u);
  const int size = PointSize(FontOf(Summary()));
  EXPECT_LE(size, 12);
  EXPECT_LE(TextWidth(Summary(), size), TextRoom(Summary()));
  if (size < 12) {
    EXPECT_GT(TextWidth(Summary(), size + 1), TextRoom(Summary()));
  }
}

std::wstring ClassOf(HWND window) {
  wchar_t name[32]{};
  GetClassNameW(window, name, 32);
  return name;
}

int WidthIn(HWND control, const std::wstring& text) {
  HDC dc = GetDC(control);
  HGDIOBJ previous =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE extent{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(dc, previous);
  ReleaseDC(control, dc);
  return extent.cx;
}

RECT WindowRect(HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  return rect;
}

// Where a label or list stands, and what of it is cut or runs into its
// neighbour: empty when everything shows.
std::string Clipped(HWND window) {
  std::string clipped;
  const auto controls = Children(window);
  for (HWND label : controls) {
    if (_wcsicmp(ClassOf(label).c_str(), L"Static") != 0) continue;
    wchar_t text[64]{};
    GetWindowTextW(label, text, 64);
    if (!*text) continue;  // a picture
    const std::string name = Utf8Text(text);
    RECT client{};
    GetClientRect(label, &client);
    if (WidthIn(label, text) > client.right) clipped += "label \"" + name + "\" is cut; ";
    // Two pixels apart at least from a field beside it: touching reads as one.
    RECT around = WindowRect(label);
    InflateRect(&around, 2, 0);
    for (HWND field : controls) {
      RECT overlap{};
      const RECT fieldRect = WindowRect(field);
      if (_wcsicmp(ClassOf(field).c_str(), L"Edit") == 0 && GetParent(field) == GetParent(label) &&
          IntersectRect(&overlap, &around, &fieldRect))
        clipped += "label \"" + name + "\" runs into a field; ";
    }
  }
  for (HWND list : controls) {
    if (_wcsicmp(ClassOf(list).c_str(), L"ComboBox") != 0) continue;
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    GetComboBoxInfo(list, &info);
    const auto count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
      wchar_t item[64]{};
      SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item));
      if (WidthIn(list, item) > info.rcItem.right - info.rcItem.left)
        clipped += "entry \"" + Utf8Text(item) + "\" is cut; ";
    }
  }
  return clipped;
}

TEST_F(FontsTest, EveryLabelAndListShowsItsTextWithinItsPlace) {
  StartUp();
  // The widest seconds per day the correction gives.
  TypeKeys(Field(window_->CorrectionPanel().CorrectionField()),
           std::string(1, KeySelectAll) + "-99");
  EXPECT_EQ(Clipped(Win32Handle(window_->Window())), "");
}

// The texts of the controls whose font has no glyph for one of their
// letters (drawn as boxes), with the face.
BOOL CALLBACK CollectBoxes(HWND control, LPARAM found) {
  const std::wstring text = WideText(Shown(control).Text);
  if (text.empty()) return TRUE;
  HDC dc = GetDC(control);
  HGDIOBJ previous =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  std::vector<WORD> glyphs(text.size());
  GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                   GGI_MARK_NONEXISTING_GLYPHS);
  wchar_t face[LF_FACESIZE]{};
  GetTextFaceW(dc, LF_FACESIZE, face);
  SelectObject(dc, previous);
  ReleaseDC(control, dc);
  if (std::find(glyphs.begin(), glyphs.end(), WORD{0xFFFF}) != glyphs.end())
    *reinterpret_cast<std::string*>(found) +=
        "\"" + Utf8Text(text) + "\" in " + Utf8Text(face) + "; ";
  return TRUE;
}

// Also in a face that stands in for one the window names, and with the
// caption as tall as the system's fonts make it.
TEST_F(FontsTest, EveryLetterHasItsGlyphAndEveryButtonShowsWhole) {
  StartUp();
  HWND window = Win32Handle(window_->Window());
  std::string boxes;
  EnumChildWindows(window, &CollectBoxes, reinterpret_cast<LPARAM>(&boxes));
  EXPECT_EQ(boxes, "");

  RECT client{};
  GetClientRect(window, &client);
  for (TPushButton* button :
       {&window_->SaveButton(), &window_->OpenButton(), &window_->WriteButton()}) {
    RECT rect{};
    GetWindowRect(Win32Handle(*button), &rect);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_LE(rect.bottom, client.bottom) << Shown(Win32Handle(*button)).Text;
    EXPECT_LE(rect.right, client.right) << Shown(Win32Handle(*button)).Text;
  }
}

TEST_F(FontsTest, WithoutNarrowFacesTheSummaryTakesArialsTwinSmaller) {
  for (const char* narrow : {"Arial Narrow", "Liberation Sans Narrow", "Nimbus Sans Narrow"})
    if (Installed(narrow)) GTEST_SKIP() << narrow << " is installed";
  if (!Installed("Liberation Sans")) GTEST_SKIP() << "Arial's twin is missing";
  ShowWideSummary();
  EXPECT_EQ(Utf8Text(FontOf(Summary()).lfFaceName), "Liberation Sans");
  const int size = PointSize(FontOf(Summary()));
  EXPECT_LT(size, 12);
  EXPECT_LE(TextWidth(Summary(), size), TextRoom(Summary()));
}

}  // namespace
}  // namespace weektimer::testing
