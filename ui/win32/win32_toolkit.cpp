#include "ui/win32/win32_toolkit.h"

#include <cderr.h>
#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>
#include <oleacc.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "ui/captions.h"
#include "ui/toolkit/font_faces.h"

namespace weektimer {

namespace {

constexpr wchar_t WindowClass[] = L"WeektimerWindow";
constexpr wchar_t PictureClass[] = L"WeektimerPicture";
constexpr wchar_t TimerClass[] = L"WeektimerTimers";
constexpr UINT_PTR SubclassId = 1;
// The window property that leads from a control's window to its object.
constexpr wchar_t ObjectProperty[] = L"weektimer.control";
// Room for the longest path Windows takes, not only the old 260 characters.
constexpr std::size_t PathBufferLength = 32768;

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

std::wstring WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
  return text;
}

class TWin32Timer;

int CALLBACK FoundFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

// Whether the system has a font of that face name.
bool FaceInstalled(const std::wstring& face) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
  bool found = false;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &wanted, &FoundFace, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

}  // namespace

// What the toolkit keeps for the controls it made: the scale, fonts and
// bitmaps shared by many controls, the timers, and the window's Tab order.
struct TWin32Toolkit::TState {
  int ScreenDpi = USER_DEFAULT_SCREEN_DPI;  // of the screen the window is on
  int Dpi = USER_DEFAULT_SCREEN_DPI;        // the layout's: ScreenDpi, or less where it must fit
  HWND TimerWindow = nullptr;
  HFONT DefaultFont = nullptr;
  std::map<std::tuple<std::string, int, bool, int, int>, HFONT> Fonts;
  std::map<std::string, std::wstring, std::less<>> Faces;
  std::map<std::string, HBITMAP, std::less<>> Bitmaps;
  std::map<UINT_PTR, TWin32Timer*> Timers;
  UINT_PTR NextTimerId = 1;
  int NextControlId = 100;
  HWND MainWindow = nullptr;
  std::vector<HWND> TabOrder;
  HWND SavedFocus = nullptr;  // the focus when the window was last left

  int Scale(int pixels) const { return MulDiv(pixels, Dpi, USER_DEFAULT_SCREEN_DPI); }

  // The first of the font's nearest faces that is installed; where none is,
  // the name itself, for the system's own choice of a sans face.
  const std::wstring& Face(const std::string& name) {
    if (auto found = Faces.find(name); found != Faces.end()) return found->second;
    std::wstring face = WideText(name);
    for (const std::string& candidate : NearestFaces(name)) {
      if (FaceInstalled(WideText(candidate))) {
        face = WideText(candidate);
        break;
      }
    }
    return Faces.emplace(name, std::move(face)).first->second;
  }

  HFONT Font(const TFont& font) {
    if (font.Name.empty()) return DefaultFont;
    const auto key = std::make_tuple(font.Name, font.PointSize, font.Bold, int(font.Charset), Dpi);
    if (auto found = Fonts.find(key); found != Fonts.end()) return found->second;
    // Every word of the window is Russian, and the face asked for may not
    // be the one drawn (a stand-in, or wine's own MS Sans Serif): in the
    // default character set one without Cyrillic could be chosen, which
    // draws boxes. So the Cyrillic set is asked for whatever the font says.
    HFONT handle =
        CreateFontW(-MulDiv(font.PointSize, Dpi, 72), 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL,
                    FALSE, FALSE, FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, Face(font.Name).c_str());
    Fonts.emplace(key, handle);
    return handle;
  }

  HBITMAP Bitmap(const std::string& name) {
    if (auto found = Bitmaps.find(name); found != Bitmaps.end()) return found->second;
    auto handle = static_cast<HBITMAP>(
        LoadImageW(Instance(), WideText(name).c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    Bitmaps.emplace(name, handle);
    return handle;
  }
};

namespace {

using TState = TWin32Toolkit::TState;

// ------------------------------------------------------- the shared part

// What Active Accessibility reports of a control with a name of its own: the
// object oleacc makes of the control's window, with that name in place of
// the one oleacc would find (for a field, the text of the label just before
// it in Z-order, here the heading or the unit of the field before it).
// COM objects end by Release, never by a delete through the interface,
// which therefore has no virtual destructor.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class TNamedAccessible final : public IAccessible {
 public:
  TNamedAccessible(IAccessible* standard, std::wstring name)
      : standard_(standard), name_(std::move(name)) {}
  TNamedAccessible(const TNamedAccessible&) = delete;
  TNamedAccessible& operator=(const TNamedAccessible&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
      *object = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    // The rest (IEnumVARIANT for the children, IOleWindow) is oleacc's.
    return standard_->QueryInterface(iid, object);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return standard_->get_accName(child, name);
    if (!name) return E_POINTER;
    *name = SysAllocString(name_.c_str());
    return *name ? S_OK : E_OUTOFMEMORY;
  }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    return standard_->GetTypeInfoCount(count);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return standard_->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override {
    return standard_->GetIDsOfNames(iid, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                   DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                   UINT* wrong) override {
    return standard_->Invoke(id, iid, locale, flags, parameters, result, exception, wrong);
  }
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return standard_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    return standard_->get_accChildCount(count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    return standard_->get_accChild(child, object);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return standard_->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    return standard_->get_accDescription(child, description);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    return standard_->get_accRole(child, role);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return standard_->get_accState(child, state);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return standard_->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
    return standard_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return standard_->get_accKeyboardShortcut(child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
    return standard_->get_accFocus(child);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return standard_->get_accSelection(children);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return standard_->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(long how, VARIANT child) override {
    return standard_->accSelect(how, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                        VARIANT child) override {
    return standard_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    return standard_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override {
    return standard_->accHitTest(left, top, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return standard_->accDoDefaultAction(child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return standard_->put_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return standard_->put_accValue(child, value);
  }

 private:
  // Only Release ends it.
  ~TNamedAccessible() { standard_->Release(); }

  IAccessible* standard_;
  std::wstring name_;
  ULONG references_ = 1;
};
#pragma GCC diagnostic pop

// The answer to WM_GETOBJECT for the client area of a control named `name`.
LRESULT NamedClientObject(HWND window, WPARAM wParam, const std::wstring& name) {
  IAccessible* standard = nullptr;
  if (FAILED(CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                       reinterpret_cast<void**>(&standard))))
    return 0;
  auto* named = new TNamedAccessible(standard, name);
  const LRESULT result = LresultFromObject(__uuidof(IAccessible), wParam, named);
  named->Release();
  return result;
}

// The part every control shares: its window, subclassed so that the object
// learns when the window is destroyed and can answer for its children, and
// marked with a property that leads back to the object.
class TWin32Handle {
 public:
  TWin32Handle() = default;
  TWin32Handle(const TWin32Handle&) = delete;
  TWin32Handle& operator=(const TWin32Handle&) = delete;
  virtual ~TWin32Handle() { Destroy(); }

  HWND Handle() const { return handle_; }

  // Where the control stands in pixels of a 96 DPI screen and the font it
  // was given, for laying it out again at another DPI.
  void SetLayout(const TRect& rect, std::optional<TFont> font) {
    layout_ = rect;
    layoutFont_ = std::move(font);
  }
  // Places the control and sets its font at the state's DPI.
  virtual void Rescale(TState& state) {
    if (!layout_ || !handle_) return;
    SetWindowPos(handle_, nullptr, state.Scale(layout_->Left), state.Scale(layout_->Top),
                 state.Scale(layout_->Width), state.Scale(layout_->Height),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (layoutFont_)
      SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(state.Font(*layoutFont_)), TRUE);
  }

  // A notification (WM_COMMAND code) the control sent its parent.
  virtual void Command(WORD code) { (void)code; }
  // The colours the control is drawn in (WM_CTLCOLOR* at its parent); null:
  // the system's.
  virtual HBRUSH Colours(HDC dc) {
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return GetSysColorBrush(COLOR_BTNFACE);
  }

  // The name a screen reader says for the control; empty: the one Active
  // Accessibility finds.
  void SetAccessibleName(std::wstring name) { accessibleName_ = std::move(name); }
  // Named by its own text (a label, a button, a caption), as Windows names
  // it and wine does not.
  virtual bool NamedByText() const { return false; }

  static TWin32Handle* FromHandle(HWND window) {
    return window ? static_cast<TWin32Handle*>(GetPropW(window, ObjectProperty)) : nullptr;
  }

 protected:
  void Attach(HWND window) {
    handle_ = window;
    SetPropW(window, ObjectProperty, this);
    SetWindowSubclass(window, &SubclassProc, SubclassId, reinterpret_cast<DWORD_PTR>(this));
  }
  void Destroy() {
    if (handle_) DestroyWindow(handle_);  // WM_NCDESTROY forgets the handle
  }
  // Messages of the control's own window; true when answered.
  virtual bool OwnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    (void)message, (void)wParam, (void)lParam, (void)result;
    return false;
  }

 private:
  // The window and the group boxes are the parents: notifications and colour
  // requests of their children go to the children's objects.
  static bool ChildMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
      case WM_COMMAND:
        if (TWin32Handle* child = FromHandle(reinterpret_cast<HWND>(lParam))) {
          child->Command(HIWORD(wParam));
          result = 0;
          return true;
        }
        return false;
      case WM_CTLCOLORSTATIC:
      case WM_CTLCOLOREDIT:
      case WM_CTLCOLORBTN:
        if (TWin32Handle* child = FromHandle(reinterpret_cast<HWND>(lParam))) {
          if (HBRUSH brush = child->Colours(reinterpret_cast<HDC>(wParam))) {
            result = reinterpret_cast<LRESULT>(brush);
            return true;
          }
        }
        return false;
      default:
        return false;
    }
  }

  static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR, DWORD_PTR object) {
    auto* self = reinterpret_cast<TWin32Handle*>(object);
    if (message == WM_NCDESTROY) {
      RemoveWindowSubclass(window, &SubclassProc, SubclassId);
      RemovePropW(window, ObjectProperty);
      self->handle_ = nullptr;
      return DefSubclassProc(window, message, wParam, lParam);
    }
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT) {
      const std::wstring name = self->NamedByText() ? WindowText(window) : self->accessibleName_;
      if (!name.empty()) return NamedClientObject(window, wParam, name);
    }
    LRESULT result = 0;
    if (ChildMessage(message, wParam, lParam, result)) return result;
    if (self->OwnMessage(message, wParam, lParam, result)) return result;
    return DefSubclassProc(window, message, wParam, lParam);
  }

  HWND handle_ = nullptr;
  std::wstring accessibleName_;

 protected:
  std::optional<TRect> layout_;
  std::optional<TFont> layoutFont_;
};

template <class TBase>
class TWin32Control : public TBase, public TWin32Handle {
 public:
  explicit TWin32Control(HWND window) { Attach(window); }
  void SetVisible(bool visible) override {
    if (Handle()) ShowWindow(Handle(), visible ? SW_SHOWNA : SW_HIDE);
  }
  // The control's own state, whether or not its window is on the screen yet.
  bool Visible() const override {
    return Handle() && (GetWindowLongPtrW(Handle(), GWL_STYLE) & WS_VISIBLE) != 0;
  }
};

HWND ParentHandle(TContainer& parent) { return Win32Handle(parent); }

HWND MakeChild(TState& state, TContainer& parent, const wchar_t* windowClass,
               const std::wstring& text, DWORD style, DWORD extendedStyle, const TRect& rect,
               HFONT font) {
  HWND window = CreateWindowExW(
      extendedStyle, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style,
      state.Scale(rect.Left), state.Scale(rect.Top), state.Scale(rect.Width),
      state.Scale(rect.Height), ParentHandle(parent),
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(state.NextControlId++)), Instance(), nullptr);
  if (window && font) SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return window;
}

DWORD TextAlignment(TAlignment alignment, DWORD left, DWORD centre, DWORD right) {
  switch (alignment) {
    case taLeft:
      return left;
    case taCenter:
      return centre;
    case taRight:
      return right;
  }
  return left;
}

// ------------------------------------------------------------------ window

constexpr DWORD WindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

// The layout's outer size is that of a window with the frame Windows gives
// it at 96 DPI: 8 pixels at each side and below, 31 above with the caption.
// The rest, the client area, is what the controls are laid out in.
constexpr SIZE LayoutFrame{16, 39};

// The outer size of a window whose layout gives it `outer` (in pixels of a
// 96 DPI screen), laid out at `layoutDpi`: that size scaled, and larger
// where the frame and caption this system draws at the screen's DPI are
// larger, so that no caption, however tall, takes room from the controls.
SIZE OuterSizeAt(TSize outer, int layoutDpi, int screenDpi) {
  auto scaled = [layoutDpi](int pixels) {
    return MulDiv(pixels, layoutDpi, USER_DEFAULT_SCREEN_DPI);
  };
  RECT rect{0, 0, scaled(outer.Width - LayoutFrame.cx), scaled(outer.Height - LayoutFrame.cy)};
  // Windows 10 before its 1607 update knows only the system DPI's frame.
  using TAdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi = reinterpret_cast<TAdjustForDpi>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
  if (adjustForDpi)
    adjustForDpi(&rect, WindowStyle, FALSE, 0, static_cast<UINT>(screenDpi));
  else
    AdjustWindowRectEx(&rect, WindowStyle, FALSE, 0);
  return {std::max<LONG>(rect.right - rect.left, scaled(outer.Width)),
          std::max<LONG>(rect.bottom - rect.top, scaled(outer.Height))};
}

// The DPI to lay the window out at on a screen of `screenDpi`: that one,
// or where the window would not fit `area` (the work area of its screen),
// the largest at which it does, every control and font smaller alike.
int FittingDpi(TSize outer, int screenDpi, const RECT& area) {
  constexpr int Smallest = USER_DEFAULT_SCREEN_DPI / 4;
  int dpi = screenDpi;
  for (; dpi > Smallest; --dpi) {
    const SIZE size = OuterSizeAt(outer, dpi, screenDpi);
    if (size.cx <= area.right - area.left && size.cy <= area.bottom - area.top) break;
  }
  return dpi;
}

// The work area of the screen that holds `point`.
RECT WorkArea(POINT point) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(MonitorFromPoint(point, MONITOR_DEFAULTTOPRIMARY), &info);
  return info.rcWork;
}

POINT CentredIn(const RECT& area, SIZE size) {
  return {area.left + (area.right - area.left - size.cx) / 2,
          area.top + (area.bottom - area.top - size.cy) / 2};
}

// The size the window being created keeps: asked for before the window
// has an object, during CreateWindowEx.
SIZE creatingWindowSize{};

// What the window procedure needs of the window object (in GWLP_USERDATA).
struct TWindowData {
  SIZE Size;
  std::function<void(const std::string&)> OnFileDropped;
};

// The first file of a drop; empty when there is none.
std::string DroppedFile(HDROP drop) {
  const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
  if (length == 0) return {};
  std::wstring path(length + 1, L'\0');
  DragQueryFileW(drop, 0, path.data(), length + 1);
  path.resize(length);
  return Utf8Text(path);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* data = reinterpret_cast<TWindowData*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_DROPFILES: {
      auto* drop = reinterpret_cast<HDROP>(wParam);
      const std::string path = DroppedFile(drop);
      DragFinish(drop);
      if (data && data->OnFileDropped && !path.empty()) data->OnFileDropped(path);
      return 0;
    }
    case WM_GETMINMAXINFO: {
      const SIZE size = data ? data->Size : creatingWindowSize;
      if (size.cx > 0) {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize = info->ptMaxTrackSize = info->ptMaxSize = {size.cx, size.cy};
        info->ptMaxPosition = {0, 0};
      }
      return 0;
    }
    case WM_CLOSE:
      // The program destroys the window after its message loop.
      ShowWindow(window, SW_HIDE);
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

// Gives a control the focus as the dialog manager does when Tab reaches it:
// an entry field gets its whole text selected.
void FocusAsTabDoes(HWND control) {
  SetFocus(control);
  if (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
    SendMessageW(control, EM_SETSEL, 0, -1);
}

// The BS_ type of a button control; -1 for any other control.
LONG_PTR ButtonType(HWND control) {
  wchar_t className[16]{};
  GetClassNameW(control, className, 16);
  if (lstrcmpiW(className, L"Button") != 0) return -1;
  return GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
}

bool IsCheckBox(HWND control) {
  const auto type = ButtonType(control);
  return type == BS_AUTOCHECKBOX || type == BS_CHECKBOX;
}

bool IsPushButton(HWND control) {
  const auto type = ButtonType(control);
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

BOOL CALLBACK RescaleChild(HWND child, LPARAM state) {
  if (TWin32Handle* control = TWin32Handle::FromHandle(child))
    control->Rescale(*reinterpret_cast<TState*>(state));
  return TRUE;
}

BOOL CALLBACK StartGroup(HWND child, LPARAM) {
  SetWindowLongPtrW(child, GWL_STYLE, GetWindowLongPtrW(child, GWL_STYLE) | WS_GROUP);
  return TRUE;
}

// The keyboard of the window is the dialog manager's (IsDialogMessage): Tab
// follows the z-order of the controls with WS_TABSTOP, arrow keys move within
// a group that starts at a control with WS_GROUP, Enter presses the focused
// button. The window answers what the dialog manager asks of a dialog.
class TWin32Window : public TWin32Control<TWindow> {
 public:
  bool NamedByText() const override { return true; }
  TWin32Window(HWND window, TState& state, const TWindowSettings& settings, SIZE size,
               HICON bigIcon, HICON smallIcon)
      : TWin32Control(window),
        state_(state),
        outerSize_(settings.OuterSize),
        data_{size, {}},
        bigIcon_(bigIcon),
        smallIcon_(smallIcon) {
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&data_));
    layoutFont_ = settings.Font;
    state_.MainWindow = window;
  }
  ~TWin32Window() override {
    if (state_.MainWindow == Handle()) {
      state_.MainWindow = nullptr;
      state_.TabOrder.clear();
      state_.SavedFocus = nullptr;
    }
    if (Handle()) SetWindowLongPtrW(Handle(), GWLP_USERDATA, 0);
    Destroy();
    if (bigIcon_) DestroyIcon(bigIcon_);
    if (smallIcon_) DestroyIcon(smallIcon_);
  }
  HBRUSH Colours(HDC) override { return nullptr; }

  void Show() override {
    ShowWindow(Handle(), SW_SHOWNORMAL);
    UpdateWindow(Handle());
    SetForegroundWindow(Handle());
    if (!state_.TabOrder.empty()) FocusAsTabDoes(state_.TabOrder.front());
  }
  void SetTabOrder(const std::vector<TControl*>& controls) override {
    state_.TabOrder.clear();
    for (TControl* control : controls)
      if (HWND window = Win32Handle(*control)) state_.TabOrder.push_back(window);
    // Every control is a group of its own, but for the check boxes that
    // follow one another in a group box: arrow keys go round those.
    EnumChildWindows(Handle(), &StartGroup, 0);
    std::vector<HWND> placed;
    HWND previous = nullptr;
    for (HWND window : state_.TabOrder) {
      auto style = GetWindowLongPtrW(window, GWL_STYLE);
      if (previous && IsCheckBox(window) && IsCheckBox(previous) &&
          GetParent(window) == GetParent(previous))
        style &= ~static_cast<LONG_PTR>(WS_GROUP);
      SetWindowLongPtrW(window, GWL_STYLE, style);
      previous = window;
      // The z-order of the controls and of the group boxes that hold them
      // follows the Tab order.
      constexpr UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
      SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, keep);
      HWND top = window;
      while (GetParent(top) && GetParent(top) != Handle()) top = GetParent(top);
      if (std::find(placed.begin(), placed.end(), top) == placed.end()) {
        SetWindowPos(top, HWND_BOTTOM, 0, 0, 0, 0, keep);
        placed.push_back(top);
      }
    }
  }

 protected:
  bool OwnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    switch (message) {
      case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
          // Left: keep the focus for when the window is activated again.
          HWND focus = GetFocus();
          if (focus && IsChild(Handle(), focus)) state_.SavedFocus = focus;
          return false;
        }
        if (HIWORD(wParam)) return false;  // minimized
        RestoreFocus();
        result = 0;
        return true;
      case WM_SETFOCUS:
        // The window itself takes no keys: the focus goes on to its control.
        RestoreFocus();
        result = 0;
        return true;
      case WM_NEXTDLGCTL: {
        HWND next = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                   : GetNextDlgTabItem(Handle(), GetFocus(), wParam != 0);
        if (next) FocusAsTabDoes(next);
        result = 0;
        return true;
      }
      case WM_DPICHANGED: {
        // Dragged to a screen of another DPI: everything is laid out again
        // at the new scale (smaller, where the window must fit that
        // screen), where Windows suggests.
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        state_.ScreenDpi = HIWORD(wParam);
        state_.Dpi =
            FittingDpi(outerSize_, state_.ScreenDpi, WorkArea({suggested->left, suggested->top}));
        state_.DefaultFont = state_.Font(*layoutFont_);
        data_.Size = OuterSizeAt(outerSize_, state_.Dpi, state_.ScreenDpi);
        SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(state_.DefaultFont), FALSE);
        EnumChildWindows(Handle(), &RescaleChild, reinterpret_cast<LPARAM>(&state_));
        SetWindowPos(Handle(), nullptr, suggested->left, suggested->top, data_.Size.cx,
                     data_.Size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        InvalidateRect(Handle(), nullptr, TRUE);
        result = 0;
        return true;
      }
      default:
        return false;
    }
  }
  void SetOnFileDropped(std::function<void(const std::string& path)> handler) override {
    data_.OnFileDropped = std::move(handler);
    DragAcceptFiles(Handle(), data_.OnFileDropped ? TRUE : FALSE);
  }

 private:
  void RestoreFocus() {
    HWND focus = state_.SavedFocus;
    if (!focus || !IsWindow(focus) || !IsChild(Handle(), focus))
      focus = state_.TabOrder.empty() ? nullptr : state_.TabOrder.front();
    if (focus) SetFocus(focus);
  }

  TState& state_;
  TSize outerSize_;  // the layout's, in pixels of a 96 DPI screen
  TWindowData data_;
  HICON bigIcon_;
  HICON smallIcon_;
};

class TWin32GroupBox : public TWin32Control<TGroupBox> {
 public:
  using TWin32Control::TWin32Control;
  bool NamedByText() const override { return !WindowText(Handle()).empty(); }

 protected:
  bool OwnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) override {
    switch (message) {
      case WM_NCHITTEST:
        // A group box lets the mouse through to what lies below it; as a
        // parent it must take it, so that its children get their clicks.
        result = HTCLIENT;
        return true;
      case WM_ERASEBKGND: {
        // A group box paints only its frame and caption; as a parent it
        // gives its inside (and its children's backgrounds) the face colour.
        RECT client{};
        GetClientRect(Handle(), &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
        result = 1;
        return true;
      }
      default:
        return false;
    }
  }
};

// ---------------------------------------------------------------- controls

// The text extent of `text` in `font`.
int TextWidth(HWND window, HFONT font, const std::wstring& text) {
  HDC dc = GetDC(window);
  HGDIOBJ previous = SelectObject(dc, font);
  SIZE extent{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(dc, previous);
  ReleaseDC(window, dc);
  return extent.cx;
}

// `font` at the largest point size up to its own at which each of `texts`
// is at most `room` pixels wide. The layout's rectangles fit the faces the
// window names; a stand-in with wider letters would be cut off or run into
// its neighbour.
TFont FittingFont(TState& state, HWND window, TFont font, const std::vector<std::wstring>& texts,
                  int room) {
  auto fits = [&] {
    return std::all_of(texts.begin(), texts.end(), [&](const std::wstring& text) {
      return TextWidth(window, state.Font(font), text) <= room;
    });
  };
  while (font.PointSize > 1 && !fits()) --font.PointSize;
  return font;
}

// Its caption always shows whole within the width it was laid out with:
// smaller, where the face found is wider than the one named.
class TWin32Label : public TWin32Control<TLabel> {
 public:
  TWin32Label(HWND window, TState& state, bool autoSize)
      : TWin32Control(window), state_(state), autoSize_(autoSize) {}
  bool NamedByText() const override { return true; }
  void Rescale(TState& state) override {
    TWin32Control::Rescale(state);
    Fit();
  }
  void SetCaption(std::string_view caption) override {
    SetWindowTextW(Handle(), WideText(caption).c_str());
    Fit();
  }
  std::string Caption() const override { return Utf8Text(WindowText(Handle())); }

 private:
  void Fit() {
    if (!layout_ || !layoutFont_ || !Handle()) return;
    const std::wstring text = WindowText(Handle());
    const HFONT font = state_.Font(
        FittingFont(state_, Handle(), *layoutFont_, {text}, state_.Scale(layout_->Width)));
    if (reinterpret_cast<HFONT>(SendMessageW(Handle(), WM_GETFONT, 0, 0)) != font)
      SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (!autoSize_) return;
    RECT rect{};
    GetClientRect(Handle(), &rect);
    SetWindowPos(Handle(), nullptr, 0, 0, TextWidth(Handle(), font, text), rect.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  TState& state_;
  bool autoSize_;
};

class TWin32EntryField : public TWin32Control<TEntryField> {
 public:
  TWin32EntryField(HWND window, TState& state, bool readOnly, bool fitText)
      : TWin32Control(window), state_(state), readOnly_(readOnly), fitText_(fitText) {
    SetCaret(GetWindowTextLengthW(window));
    before_ = Selection();
  }

  std::string Text() const override { return Utf8Text(WindowText(Handle())); }
  void SetText(std::string_view text) override {
    // The edit control's own EN_CHANGE is not relied on for the program's
    // writes (whether it comes for an unchanged text differs between
    // systems): every write reports exactly one change, once the text stands.
    const std::wstring wide = WideText(text);
    before_ = Selection();
    writing_ = true;
    SetWindowTextW(Handle(), wide.c_str());
    writing_ = false;
    SetCaret(static_cast<int>(wide.size()));
    Changed();
  }
  int Caret() const override { return Selection().Caret; }
  void SetCaret(int position) override { SetSelection({position, position}); }
  TTextSelection Selection() const override {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    const auto first = static_cast<int>(start);
    const auto last = static_cast<int>(end);
    // EM_GETSEL gives the two ends in order; where the caret stands tells
    // which one it is. Without the focus there is no caret: the end.
    if (first == last || GetFocus() != Handle()) return {first, last};
    POINT caret{};
    const LRESULT at = SendMessageW(Handle(), EM_POSFROMCHAR, start, 0);
    if (at != -1 && GetCaretPos(&caret) &&
        std::abs(caret.x - static_cast<short>(LOWORD(static_cast<DWORD_PTR>(at)))) <= 1)
      return {last, first};
    return {first, last};
  }
  void SetSelection(TTextSelection selection) override {
    SendMessageW(Handle(), EM_SETSEL, static_cast<WPARAM>(selection.Anchor),
                 static_cast<LPARAM>(selection.Caret));
  }
  TTextSelection SelectionBeforeChange() const override { return before_; }
  void SetOnTextChanged(std::function<void()> handler) override { handler_ = std::move(handler); }

  void Command(WORD code) override {
    if (code == EN_CHANGE && !writing_ && !refusedKey_) Changed();
  }
  void Rescale(TState& state) override {
    TWin32Control::Rescale(state);
    FitText();
  }

 protected:
  bool OwnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    switch (message) {
      case WM_CHAR:
      case WM_KEYDOWN:
      case WM_IME_CHAR:
      case WM_PASTE:
      case WM_CUT:
      case WM_CLEAR:
      case WM_UNDO:
      case EM_UNDO:
      case EM_REPLACESEL:
      case WM_CONTEXTMENU:  // its commands change the text without a message
        before_ = Selection();
        break;
      default:
        break;
    }
    if (message != WM_CHAR || wParam < L' ') return false;
    // Wine's edit control reports a character refused at the length limit as
    // a change of the text; it changed nothing, so it raises nothing.
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    const auto limit = static_cast<int>(SendMessageW(Handle(), EM_GETLIMITTEXT, 0, 0));
    if (start != end || GetWindowTextLengthW(Handle()) < limit) return false;
    refusedKey_ = true;
    result = DefSubclassProc(Handle(), message, wParam, lParam);
    refusedKey_ = false;
    return true;
  }

 public:
  HBRUSH Colours(HDC dc) override {
    // A read-only field would be drawn in the button-face colour.
    if (!readOnly_) return nullptr;
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    return GetSysColorBrush(COLOR_WINDOW);
  }

 private:
  void Changed() {
    FitText();
    if (handler_) handler_();
  }
  // The largest point size up to the font's own at which the whole text
  // fits the field's formatting rectangle.
  void FitText() {
    if (!fitText_ || !layoutFont_ || !Handle()) return;
    const std::wstring text = WindowText(Handle());
    auto room = [this] {
      RECT rect{};
      SendMessageW(Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
      return static_cast<int>(rect.right - rect.left);
    };
    TFont font = *layoutFont_;
    for (; font.PointSize > 1; --font.PointSize)
      if (TextWidth(Handle(), state_.Font(font), text) <= room()) break;
    HFONT chosen = state_.Font(font);
    if (reinterpret_cast<HFONT>(SendMessageW(Handle(), WM_GETFONT, 0, 0)) == chosen) return;
    SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(chosen), TRUE);
    // The margins follow the font: one size smaller where the text now
    // misses the room by a pixel.
    if (TextWidth(Handle(), chosen, text) > room() && font.PointSize > 1) {
      --font.PointSize;
      SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(state_.Font(font)), TRUE);
    }
    // While the text was too wide for the old font the control scrolled it
    // to keep the caret in view, and a new font keeps that scroll: show the
    // text from its start again, selection unchanged.
    const TTextSelection selection = Selection();
    SetCaret(0);
    SendMessageW(Handle(), EM_SCROLLCARET, 0, 0);
    SetSelection(selection);
  }

  TState& state_;
  bool readOnly_;
  bool fitText_;
  bool writing_ = false;
  bool refusedKey_ = false;
  TTextSelection before_;
  std::function<void()> handler_;
};

class TWin32CheckBox : public TWin32Control<TCheckBox> {
 public:
  using TWin32Control::TWin32Control;
  bool Checked() const override { return SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }
  void SetChecked(bool checked) override {
    SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  void SetOnClicked(std::function<void(bool)> handler) override { handler_ = std::move(handler); }
  void Command(WORD code) override {
    if (code == BN_CLICKED && handler_) handler_(Checked());
  }

 private:
  std::function<void(bool)> handler_;
};

class TWin32DropDownList : public TWin32Control<TDropDownList> {
 public:
  using TWin32Control::TWin32Control;
  int Selected() const override {
    return static_cast<int>(SendMessageW(Handle(), CB_GETCURSEL, 0, 0));
  }
  // -1, for none, goes as the all-ones WPARAM the list takes for it.
  void SetSelected(int index) override {
    SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
  void SetOnChosen(std::function<void(int)> handler) override { handler_ = std::move(handler); }
  // Every entry shows whole, in the list and as the choice: smaller, where
  // the face found is wider than the one named. The height a combo box is
  // given is that of its open list: room for every entry at once.
  void Rescale(TState& state) override {
    TWin32Control::Rescale(state);
    if (!layout_ || !Handle()) return;
    if (layoutFont_) {
      std::vector<std::wstring> items;
      const auto count = static_cast<int>(SendMessageW(Handle(), CB_GETCOUNT, 0, 0));
      for (int index = 0; index < count; ++index) {
        const auto length = SendMessageW(Handle(), CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
        std::wstring item(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
        SendMessageW(Handle(), CB_GETLBTEXT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(item.data()));
        item.resize(static_cast<std::size_t>(std::max<LRESULT>(length, 0)));
        items.push_back(std::move(item));
      }
      // The chosen entry's field beside the arrow, less the margin it is
      // drawn with.
      COMBOBOXINFO info{};
      info.cbSize = sizeof info;
      GetComboBoxInfo(Handle(), &info);
      const int room = static_cast<int>(info.rcItem.right - info.rcItem.left) - state.Scale(2);
      const HFONT font = state.Font(FittingFont(state, Handle(), *layoutFont_, items, room));
      SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
    const auto count = static_cast<int>(SendMessageW(Handle(), CB_GETCOUNT, 0, 0));
    const auto itemHeight = static_cast<int>(SendMessageW(Handle(), CB_GETITEMHEIGHT, 0, 0));
    SetWindowPos(Handle(), nullptr, 0, 0, state.Scale(layout_->Width),
                 state.Scale(layout_->Height) + itemHeight * count + 2 * state.Scale(2),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Sent for the user's choices only, never for CB_SETCURSEL; choosing the
  // entry already selected sends nothing.
  void Command(WORD code) override {
    if (code == CBN_SELCHANGE && handler_) handler_(Selected());
  }
  HBRUSH Colours(HDC) override { return nullptr; }

 private:
  std::function<void(int)> handler_;
};

// Draws its bitmap (in GWLP_USERDATA) scaled to fit, centred, aspect kept.
LRESULT CALLBACK PictureProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      RECT client{};
      GetClientRect(window, &client);
      FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
      auto bitmap = reinterpret_cast<HBITMAP>(GetWindowLongPtrW(window, GWLP_USERDATA));
      BITMAP info{};
      if (bitmap && GetObjectW(bitmap, sizeof info, &info) && info.bmWidth > 0 &&
          info.bmHeight > 0) {
        int width = client.right;
        int height = MulDiv(info.bmHeight, width, info.bmWidth);
        if (height > client.bottom) {
          height = client.bottom;
          width = MulDiv(info.bmWidth, height, info.bmHeight);
        }
        const int left = (client.right - width) / 2;
        const int top = (client.bottom - height) / 2;
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(source, bitmap);
        if (width == info.bmWidth && height == info.bmHeight) {
          BitBlt(dc, left, top, width, height, source, 0, 0, SRCCOPY);
        } else {
          SetStretchBltMode(dc, HALFTONE);
          SetBrushOrgEx(dc, 0, 0, nullptr);
          StretchBlt(dc, left, top, width, height, source, 0, 0, info.bmWidth, info.bmHeight,
                     SRCCOPY);
        }
        SelectObject(source, previous);
        DeleteDC(source);
      }
      EndPaint(window, &paint);
      return 0;
    }
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

class TWin32Picture : public TWin32Control<TPicture> {
 public:
  using TWin32Control::TWin32Control;
};

class TWin32PushButton : public TWin32Control<TPushButton> {
 public:
  using TWin32Control::TWin32Control;
  bool NamedByText() const override { return true; }
  void SetOnClicked(std::function<void()> handler) override { handler_ = std::move(handler); }
  void Command(WORD code) override {
    if (code == BN_CLICKED && handler_) handler_();
  }
  HBRUSH Colours(HDC) override { return nullptr; }

 protected:
  // As in a dialog, the focused button is the default one: drawn so, and
  // the one that Enter presses.
  bool OwnMessage(UINT message, WPARAM, LPARAM, LRESULT&) override {
    if (message == WM_SETFOCUS || message == WM_KILLFOCUS)
      SendMessageW(Handle(), BM_SETSTYLE, message == WM_SETFOCUS ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON,
                   TRUE);
    return false;
  }

 private:
  std::function<void()> handler_;
};

// ------------------------------------------------------------------ timers

// A WM_TIMER of the toolkit's message-only window, stopped at its first tick.
class TWin32Timer : public TOneShotTimer {
 public:
  TWin32Timer(TState& state, int milliseconds, std::function<void()> onFired)
      : state_(state), id_(state.NextTimerId++), onFired_(std::move(onFired)) {
    state_.Timers[id_] = this;
    SetTimer(state_.TimerWindow, id_, static_cast<UINT>(milliseconds), nullptr);
  }
  TWin32Timer(const TWin32Timer&) = delete;
  TWin32Timer& operator=(const TWin32Timer&) = delete;
  ~TWin32Timer() override {
    if (pending_) KillTimer(state_.TimerWindow, id_);
    state_.Timers.erase(id_);
  }
  bool Pending() const override { return pending_; }
  void Fire() {
    KillTimer(state_.TimerWindow, id_);
    if (!pending_) return;
    pending_ = false;
    if (onFired_) onFired_();
  }

 private:
  TState& state_;
  UINT_PTR id_;
  std::function<void()> onFired_;
  bool pending_ = true;
};

LRESULT CALLBACK TimerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) {
    // A tick of a timer that is gone finds no entry.
    auto* state = reinterpret_cast<TState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (auto found = state->Timers.find(wParam); found != state->Timers.end()) {
      found->second->Fire();
    } else {
      KillTimer(window, wParam);
    }
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterWindowClass(const wchar_t* name, WNDPROC procedure, HBRUSH background) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = Instance();
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.hbrBackground = background;
  windowClass.lpszClassName = name;
  RegisterClassExW(&windowClass);  // a second toolkit finds it registered
}

}  // namespace

HWND Win32Handle(TControl& control) {
  auto* handle = dynamic_cast<TWin32Handle*>(&control);
  return handle ? handle->Handle() : nullptr;
}

TWin32Toolkit::TWin32Toolkit() : state_(std::make_unique<TState>()) {
  // The controls' accessible objects go to a screen reader through COM.
  comInitialised_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  HDC screen = GetDC(nullptr);
  state_->ScreenDpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  if (state_->ScreenDpi <= 0) state_->ScreenDpi = USER_DEFAULT_SCREEN_DPI;
  state_->Dpi = state_->ScreenDpi;

  RegisterWindowClass(WindowClass, &WindowProc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  RegisterWindowClass(PictureClass, &PictureProc, nullptr);
  RegisterWindowClass(TimerClass, &TimerProc, nullptr);
  state_->TimerWindow = CreateWindowExW(0, TimerClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                        Instance(), nullptr);
  SetWindowLongPtrW(state_->TimerWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state_.get()));
}

TWin32Toolkit::~TWin32Toolkit() {
  DestroyWindow(state_->TimerWindow);
  for (auto& [key, font] : state_->Fonts) DeleteObject(font);
  for (auto& [name, bitmap] : state_->Bitmaps)
    if (bitmap) DeleteObject(bitmap);
  if (comInitialised_) CoUninitialize();
}

std::unique_ptr<TWindow> TWin32Toolkit::CreateMainWindow(const TWindowSettings& settings) {
  TState& state = *state_;
  POINT place{MulDiv(settings.Left, state.ScreenDpi, USER_DEFAULT_SCREEN_DPI),
              MulDiv(settings.Top, state.ScreenDpi, USER_DEFAULT_SCREEN_DPI)};
  const RECT area = WorkArea(place);
  state.Dpi = FittingDpi(settings.OuterSize, state.ScreenDpi, area);
  const SIZE size = OuterSizeAt(settings.OuterSize, state.Dpi, state.ScreenDpi);
  // Laid out smaller, it stands in the middle of the work area.
  if (state.Dpi < state.ScreenDpi) place = CentredIn(area, size);
  state.DefaultFont = state.Font(settings.Font);
  creatingWindowSize = size;
  HWND window =
      CreateWindowExW(0, WindowClass, WideText(settings.Caption).c_str(), WindowStyle, place.x,
                      place.y, size.cx, size.cy, nullptr, nullptr, Instance(), nullptr);
  creatingWindowSize = {};
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(state.DefaultFont), FALSE);
  const std::wstring iconName = WideText(settings.IconResource);
  auto icon = [&](int widthMetric, int heightMetric) {
    return static_cast<HICON>(LoadImageW(Instance(), iconName.c_str(), IMAGE_ICON,
                                         GetSystemMetrics(widthMetric),
                                         GetSystemMetrics(heightMetric), 0));
  };
  HICON bigIcon = icon(SM_CXICON, SM_CYICON);
  HICON smallIcon = icon(SM_CXSMICON, SM_CYSMICON);
  SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon));
  SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
  return std::make_unique<TWin32Window>(window, state, settings, size, bigIcon, smallIcon);
}

std::unique_ptr<TGroupBox> TWin32Toolkit::CreateGroupBox(TContainer& parent,
                                                         const TGroupBoxSettings& settings) {
  HWND box = MakeChild(*state_, parent, L"BUTTON", WideText(settings.Caption),
                       BS_GROUPBOX | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, settings.Rect,
                       state_->Font(settings.Font));
  auto control = std::make_unique<TWin32GroupBox>(box);
  control->SetLayout(settings.Rect, settings.Font);
  return control;
}

std::unique_ptr<TLabel> TWin32Toolkit::CreateLabel(TContainer& parent,
                                                   const TLabelSettings& settings) {
  HWND label =
      MakeChild(*state_, parent, L"STATIC", WideText(settings.Caption),
                SS_NOPREFIX | TextAlignment(settings.Alignment, SS_LEFT, SS_CENTER, SS_RIGHT), 0,
                settings.Rect, state_->Font(settings.Font));
  auto control = std::make_unique<TWin32Label>(label, *state_, settings.AutoSize);
  control->SetLayout(settings.Rect, settings.Font);
  control->Rescale(*state_);
  return control;
}

std::unique_ptr<TEntryField> TWin32Toolkit::CreateEntryField(TContainer& parent,
                                                             const TEntryFieldSettings& settings) {
  // A read-only field is a Tab stop too, so its text can be copied with the
  // keyboard; the dialog manager selects all of it when Tab arrives there.
  const DWORD style = ES_AUTOHSCROLL | WS_TABSTOP |
                      TextAlignment(settings.Alignment, ES_LEFT, ES_CENTER, ES_RIGHT) |
                      (settings.ReadOnly ? ES_READONLY : 0);
  HWND field = MakeChild(*state_, parent, L"EDIT", WideText(settings.Text), style, WS_EX_CLIENTEDGE,
                         settings.Rect, state_->Font(settings.Font));
  if (settings.MaxLength > 0)
    SendMessageW(field, EM_SETLIMITTEXT, static_cast<WPARAM>(settings.MaxLength), 0);
  auto control =
      std::make_unique<TWin32EntryField>(field, *state_, settings.ReadOnly, settings.FitText);
  control->SetLayout(settings.Rect, settings.Font);
  control->Rescale(*state_);
  return control;
}

std::unique_ptr<TCheckBox> TWin32Toolkit::CreateCheckBox(TContainer& parent,
                                                         const TCheckBoxSettings& settings) {
  HWND box = MakeChild(*state_, parent, L"BUTTON", WideText(settings.Caption),
                       BS_AUTOCHECKBOX | WS_TABSTOP, 0, settings.Rect, state_->Font(settings.Font));
  auto control = std::make_unique<TWin32CheckBox>(box);
  control->SetLayout(settings.Rect, settings.Font);
  control->SetChecked(settings.Checked);
  return control;
}

std::unique_ptr<TDropDownList> TWin32Toolkit::CreateDropDownList(
    TContainer& parent, const TDropDownListSettings& settings) {
  HWND list =
      MakeChild(*state_, parent, L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0,
                settings.Rect, state_->Font(settings.Font));
  for (const auto& item : settings.Items)
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideText(item).c_str()));
  SendMessageW(list, CB_SETMINVISIBLE, static_cast<WPARAM>(settings.Items.size()), 0);
  SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(settings.Selected), 0);
  auto control = std::make_unique<TWin32DropDownList>(list);
  control->SetLayout(settings.Rect, settings.Font);
  control->Rescale(*state_);
  return control;
}

std::unique_ptr<TPicture> TWin32Toolkit::CreatePicture(TContainer& parent,
                                                       const TPictureSettings& settings) {
  HWND picture = MakeChild(*state_, parent, PictureClass, L"", 0, 0, settings.Rect, nullptr);
  SetWindowLongPtrW(picture, GWLP_USERDATA,
                    reinterpret_cast<LONG_PTR>(state_->Bitmap(settings.BitmapResource)));
  auto control = std::make_unique<TWin32Picture>(picture);
  control->SetLayout(settings.Rect, std::nullopt);
  return control;
}

std::unique_ptr<TPushButton> TWin32Toolkit::CreatePushButton(TContainer& parent,
                                                             const TPushButtonSettings& settings) {
  HWND button =
      MakeChild(*state_, parent, L"BUTTON", WideText(settings.Caption), BS_PUSHBUTTON | WS_TABSTOP,
                0, settings.Rect, state_->Font(settings.Font));
  auto control = std::make_unique<TWin32PushButton>(button);
  control->SetLayout(settings.Rect, settings.Font);
  return control;
}

std::unique_ptr<TOneShotTimer> TWin32Toolkit::CreateOneShotTimer(int milliseconds,
                                                                 std::function<void()> onFired) {
  return std::make_unique<TWin32Timer>(*state_, milliseconds, std::move(onFired));
}

namespace {

// The filter list of a file dialog: pairs of name and patterns, each ended
// by a null character, the list by another.
std::wstring DialogFilter(const std::vector<TFileFilter>& filters) {
  std::wstring filter;
  for (const auto& entry : filters) {
    // "Every file" is "*.*" on Windows; patterns are parted by ";".
    std::string pattern = entry.Pattern == "*" ? "*.*" : entry.Pattern;
    for (auto& c : pattern)
      if (c == ' ') c = ';';
    filter += WideText(entry.Name) + L'\0' + WideText(pattern) + L'\0';
  }
  return filter + L'\0';
}

// "." as the folder it stands for now: the dialogs take full paths best.
std::wstring FullFolder(const std::string& initialFolder) {
  const std::wstring folder = WideText(initialFolder);
  std::wstring folderText(PathBufferLength, L'\0');
  const DWORD full = GetFullPathNameW(folder.c_str(), static_cast<DWORD>(folderText.size()),
                                      folderText.data(), nullptr);
  folderText.resize(full > 0 && full < folderText.size() ? full : 0);
  return folderText.empty() ? folder : folderText;
}

}  // namespace

namespace {

enum TFileDialogKind { fdSave, fdOpen };

// What a file dialog that closed by itself tells the user.
std::wstring DialogErrorText(DWORD error) {
  switch (error) {
    case FNERR_BUFFERTOOSMALL:
      return WideText(DialogPathTooLongText);
    case FNERR_INVALIDFILENAME:
      return WideText(DialogBadNameText);
    default: {
      wchar_t code[16];
      swprintf(code, std::size(code), L"%04lX", error);
      return WideText(DialogFailedText(Utf8Text(code)));
    }
  }
}

// Wine's file dialog copies the folder and the typed name into a buffer of
// MAX_PATH characters on its stack, and a longer path runs over it and
// kills the program; Windows' own dialog answers such a path itself.
bool DialogTakesOnlyShortPaths() { return UnderWine(); }

// The characters of the path the dialog's name box makes with its folder.
std::size_t TypedPathLength(HWND dialog) {
  HWND box = GetDlgItem(dialog, cmb13);
  if (!box) box = GetDlgItem(dialog, edt1);
  const std::wstring name = box ? WindowText(box) : std::wstring();
  const bool absolute = name.starts_with(L"\\") || (name.size() > 1 && name[1] == L':');
  if (absolute) return name.size();
  const auto folder = static_cast<std::size_t>(
      std::max<LRESULT>(SendMessageW(dialog, CDM_GETFOLDERPATH, 0, 0), 1) - 1);
  return folder + 1 + name.size();
}

// OK in a dialog that takes only short paths, with a longer one typed:
// the user is told, and the dialog stays open for another name.
LRESULT CALLBACK RefuseLongPath(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                DWORD_PTR) {
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK && TypedPathLength(dialog) >= MAX_PATH) {
    MessageBoxW(dialog, DialogErrorText(FNERR_BUFFERTOOSMALL).c_str(), WindowText(dialog).c_str(),
                MB_OK | MB_ICONWARNING);
    return 0;
  }
  if (message == WM_NCDESTROY) RemoveWindowSubclass(dialog, &RefuseLongPath, SubclassId);
  return DefSubclassProc(dialog, message, wParam, lParam);
}

HHOOK fileDialogHook = nullptr;

// Puts RefuseLongPath on the file dialog as it comes up (again, where it
// is activated again, changes nothing).
LRESULT CALLBACK WatchFileDialog(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    auto* window = reinterpret_cast<HWND>(wParam);
    if (GetDlgItem(window, cmb13) || GetDlgItem(window, edt1))
      SetWindowSubclass(window, &RefuseLongPath, SubclassId, 0);
  }
  return CallNextHookEx(fileDialogHook, code, wParam, lParam);
}

// The system's file dialog.
std::optional<std::string> RunFileDialog(TFileDialogKind kind, HWND owner, const std::string& title,
                                         const std::vector<TFileFilter>& filters,
                                         const std::string& initialFolder,
                                         const std::string& initialFileName) {
  const std::wstring filter = DialogFilter(filters);
  std::vector<wchar_t> file(PathBufferLength, L'\0');
  const std::wstring name = WideText(initialFileName);
  name.copy(file.data(), file.size() - 1);
  const std::wstring folderText = FullFolder(initialFolder);
  const std::wstring wideTitle = WideText(title);

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrInitialDir = folderText.c_str();
  dialog.lpstrTitle = wideTitle.c_str();
  // The current directory stays as it was: the window remembers the folder.
  // The chosen file goes into no recent-documents list: the program keeps
  // nothing between runs.
  dialog.Flags = (kind == fdSave ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST) | OFN_PATHMUSTEXIST |
                 OFN_HIDEREADONLY | OFN_EXPLORER | OFN_LONGNAMES | OFN_ENABLESIZING |
                 OFN_NOCHANGEDIR | OFN_DONTADDTORECENT;
  if (DialogTakesOnlyShortPaths())
    fileDialogHook = SetWindowsHookExW(WH_CBT, &WatchFileDialog, nullptr, GetCurrentThreadId());
  const BOOL chosen = kind == fdSave ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
  if (fileDialogHook) {
    UnhookWindowsHookEx(fileDialogHook);
    fileDialogHook = nullptr;
  }
  if (!chosen) {
    // Cancelled (0), or the dialog failed: then it has closed by itself,
    // and the user is told why.
    if (const DWORD error = CommDlgExtendedError(); error != 0)
      MessageBoxW(owner, DialogErrorText(error).c_str(), wideTitle.c_str(), MB_OK | MB_ICONERROR);
    return std::nullopt;
  }
  return Utf8Text(file.data());
}

}  // namespace

std::optional<std::string> TWin32Toolkit::ShowSaveDialog(TWindow& owner,
                                                         const TSaveDialogSettings& settings) {
  return RunFileDialog(fdSave, Win32Handle(owner), settings.Title, settings.Filters,
                       settings.InitialFolder, settings.InitialFileName);
}

std::optional<std::string> TWin32Toolkit::ShowOpenDialog(TWindow& owner,
                                                         const TOpenDialogSettings& settings) {
  return RunFileDialog(fdOpen, Win32Handle(owner), settings.Title, settings.Filters,
                       settings.InitialFolder, settings.InitialFileName);
}

void TWin32Toolkit::ShowMessageBox(TWindow* owner, std::string_view text, std::string_view title) {
  ShowMessage(owner, text, title, mkInformation);
}

void TWin32Toolkit::ShowMessage(TWindow* owner, std::string_view text, std::string_view title,
                                TMessageKind kind) {
  const UINT icon = kind == mkError ? MB_ICONERROR : kind == mkWarning ? MB_ICONWARNING : 0;
  MessageBoxW(owner ? Win32Handle(*owner) : nullptr, WideText(text).c_str(),
              WideText(title).c_str(), MB_OK | icon);
}

namespace {

// The message box's buttons say the window's yes and no on a system in any language:
// a hook renames them as the box is shown.
HHOOK questionHook = nullptr;
WPARAM questionDefault = IDYES;

LRESULT CALLBACK RenameQuestionButtons(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    auto* box = reinterpret_cast<HWND>(wParam);
    SetDlgItemTextW(box, IDYES, WideText(YesButton).c_str());
    SetDlgItemTextW(box, IDNO, WideText(NoButton).c_str());
    // Enter chooses the default answer also where the focus is on no button
    // (wine's box names IDOK as its default otherwise).
    SendMessageW(box, DM_SETDEFID, questionDefault, 0);
    UnhookWindowsHookEx(questionHook);
    questionHook = nullptr;
    return 0;
  }
  return CallNextHookEx(questionHook, code, wParam, lParam);
}

bool Ask(HWND owner, std::string_view text, std::string_view title, UINT style) {
  questionDefault = (style & MB_DEFBUTTON2) ? IDNO : IDYES;
  questionHook = SetWindowsHookExW(WH_CBT, &RenameQuestionButtons, nullptr, GetCurrentThreadId());
  const int answer =
      MessageBoxW(owner, WideText(text).c_str(), WideText(title).c_str(), MB_YESNO | style);
  if (questionHook) {
    UnhookWindowsHookEx(questionHook);
    questionHook = nullptr;
  }
  return answer == IDYES;
}

}  // namespace

bool TWin32Toolkit::AskYesNo(TWindow& owner, std::string_view text, std::string_view title) {
  return Ask(Win32Handle(owner), text, title, MB_ICONQUESTION | MB_DEFBUTTON1);
}

bool TWin32Toolkit::AskYesNoDefaultNo(TWindow& owner, std::string_view text,
                                      std::string_view title) {
  return Ask(Win32Handle(owner), text, title, MB_ICONWARNING | MB_DEFBUTTON2);
}

void TWin32Toolkit::SetAccessibleName(TControl& control, std::string_view name) {
  if (auto* handle = dynamic_cast<TWin32Handle*>(&control))
    handle->SetAccessibleName(WideText(name));
}

TSize TWin32Toolkit::PrimaryScreenSize() {
  return {MulDiv(GetSystemMetrics(SM_CXSCREEN), USER_DEFAULT_SCREEN_DPI, state_->ScreenDpi),
          MulDiv(GetSystemMetrics(SM_CYSCREEN), USER_DEFAULT_SCREEN_DPI, state_->ScreenDpi)};
}

bool TWin32Toolkit::PreTranslate(MSG& message) {
  HWND window = state_->MainWindow;
  if (!window || (message.hwnd != window && !IsChild(window, message.hwnd))) return false;
  // Enter presses the focused button. The dialog manager would press the
  // default button, which wine forgets when the focus came by Tab.
  if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN && IsPushButton(message.hwnd)) {
    SendMessageW(message.hwnd, BM_CLICK, 0, 0);
    return true;
  }
  const bool handled = IsDialogMessageW(window, &message) != FALSE;
  // And the focused button stays drawn as the default one after Tab.
  if (HWND focus = GetFocus(); handled && ButtonType(focus) == BS_PUSHBUTTON)
    SendMessageW(focus, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  return handled;
}

int TWin32Toolkit::RunMessageLoop() {
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (PreTranslate(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace weektimer
