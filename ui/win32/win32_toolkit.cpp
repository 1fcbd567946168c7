#include "ui/win32/win32_toolkit.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace weektimer {

std::wstring WideText(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

std::string Utf8Text(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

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

}  // namespace

// What the toolkit keeps for the controls it made: the scale, fonts and
// bitmaps shared by many controls, the timers, and the window's Tab order.
struct TWin32Toolkit::TState {
  int Dpi = USER_DEFAULT_SCREEN_DPI;
  HWND TimerWindow = nullptr;
  HFONT DefaultFont = nullptr;
  std::map<std::tuple<std::string, int, bool, int>, HFONT> Fonts;
  std::map<std::string, HBITMAP, std::less<>> Bitmaps;
  std::map<UINT_PTR, TWin32Timer*> Timers;
  UINT_PTR NextTimerId = 1;
  int NextControlId = 100;
  HWND MainWindow = nullptr;
  std::vector<HWND> TabOrder;

  int Scale(int pixels) const { return MulDiv(pixels, Dpi, USER_DEFAULT_SCREEN_DPI); }

  HFONT Font(const TFont& font) {
    if (font.Name.empty()) return DefaultFont;
    const auto key = std::make_tuple(font.Name, font.PointSize, font.Bold, int(font.Charset));
    if (auto found = Fonts.find(key); found != Fonts.end()) return found->second;
    HFONT handle = CreateFontW(-MulDiv(font.PointSize, Dpi, 72), 0, 0, 0,
                               font.Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                               font.Charset == csCyrillic ? RUSSIAN_CHARSET : DEFAULT_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                               DEFAULT_PITCH | FF_SWISS, WideText(font.Name).c_str());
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

  // A notification (WM_COMMAND code) the control sent its parent.
  virtual void Command(WORD code) { (void)code; }
  // The colours the control is drawn in (WM_CTLCOLOR* at its parent); null:
  // the system's.
  virtual HBRUSH Colours(HDC dc) {
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return GetSysColorBrush(COLOR_BTNFACE);
  }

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
    LRESULT result = 0;
    if (ChildMessage(message, wParam, lParam, result)) return result;
    if (self->OwnMessage(message, wParam, lParam, result)) return result;
    return DefSubclassProc(window, message, wParam, lParam);
  }

  HWND handle_ = nullptr;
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
    case WM_DPICHANGED:
      // The layout keeps the scale it was made with.
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

class TWin32Window : public TWin32Control<TWindow> {
 public:
  TWin32Window(HWND window, TState& state, SIZE size, HICON bigIcon, HICON smallIcon)
      : TWin32Control(window),
        state_(state),
        data_{size, {}},
        bigIcon_(bigIcon),
        smallIcon_(smallIcon) {
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&data_));
    state_.MainWindow = window;
  }
  ~TWin32Window() override {
    if (state_.MainWindow == Handle()) {
      state_.MainWindow = nullptr;
      state_.TabOrder.clear();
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
    if (!state_.TabOrder.empty()) SetFocus(state_.TabOrder.front());
  }
  void SetTabOrder(const std::vector<TControl*>& controls) override {
    state_.TabOrder.clear();
    for (TControl* control : controls)
      if (HWND window = Win32Handle(*control)) state_.TabOrder.push_back(window);
  }
  void SetOnFileDropped(std::function<void(const std::string& path)> handler) override {
    data_.OnFileDropped = std::move(handler);
    DragAcceptFiles(Handle(), data_.OnFileDropped ? TRUE : FALSE);
  }

 private:
  TState& state_;
  TWindowData data_;
  HICON bigIcon_;
  HICON smallIcon_;
};

class TWin32GroupBox : public TWin32Control<TGroupBox> {
 public:
  using TWin32Control::TWin32Control;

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

class TWin32Label : public TWin32Control<TLabel> {
 public:
  TWin32Label(HWND window, HFONT font, bool autoSize)
      : TWin32Control(window), font_(font), autoSize_(autoSize) {
    if (autoSize_) FitToText();
  }
  void SetCaption(std::string_view caption) override {
    SetWindowTextW(Handle(), WideText(caption).c_str());
    if (autoSize_) FitToText();
  }
  std::string Caption() const override { return Utf8Text(WindowText(Handle())); }

 private:
  void FitToText() {
    const std::wstring text = WindowText(Handle());
    HDC dc = GetDC(Handle());
    HGDIOBJ previous = SelectObject(dc, font_);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(dc, previous);
    ReleaseDC(Handle(), dc);
    RECT rect{};
    GetClientRect(Handle(), &rect);
    SetWindowPos(Handle(), nullptr, 0, 0, extent.cx, rect.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  HFONT font_;
  bool autoSize_;
};

class TWin32EntryField : public TWin32Control<TEntryField> {
 public:
  TWin32EntryField(HWND window, bool readOnly) : TWin32Control(window), readOnly_(readOnly) {
    SetCaret(GetWindowTextLengthW(window));
  }

  std::string Text() const override { return Utf8Text(WindowText(Handle())); }
  void SetText(std::string_view text) override {
    // The edit control's own EN_CHANGE is not relied on for the program's
    // writes (whether it comes for an unchanged text differs between
    // systems): every write reports exactly one change, once the text stands.
    const std::wstring wide = WideText(text);
    writing_ = true;
    SetWindowTextW(Handle(), wide.c_str());
    writing_ = false;
    SetCaret(static_cast<int>(wide.size()));
    Changed();
  }
  int Caret() const override {
    DWORD end = 0;
    SendMessageW(Handle(), EM_GETSEL, 0, reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(end);
  }
  void SetCaret(int position) override {
    SendMessageW(Handle(), EM_SETSEL, static_cast<WPARAM>(position), position);
  }
  void SetOnTextChanged(std::function<void()> handler) override { handler_ = std::move(handler); }

  void Command(WORD code) override {
    if (code == EN_CHANGE && !writing_ && !refusedKey_) Changed();
  }

 protected:
  // Wine's edit control reports a character refused at the length limit as
  // a change of the text; it changed nothing, so it raises nothing.
  bool OwnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    if (message != WM_CHAR || wParam < L' ') return false;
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
    if (handler_) handler_();
  }
  bool readOnly_;
  bool writing_ = false;
  bool refusedKey_ = false;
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
  void SetOnClicked(std::function<void()> handler) override { handler_ = std::move(handler); }
  void Command(WORD code) override {
    if (code == BN_CLICKED && handler_) handler_();
  }
  HBRUSH Colours(HDC) override { return nullptr; }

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
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  HDC screen = GetDC(nullptr);
  state_->Dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  if (state_->Dpi <= 0) state_->Dpi = USER_DEFAULT_SCREEN_DPI;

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
}

std::unique_ptr<TWindow> TWin32Toolkit::CreateMainWindow(const TWindowSettings& settings) {
  TState& state = *state_;
  state.DefaultFont = state.Font(settings.Font);
  const SIZE size{state.Scale(settings.OuterSize.Width), state.Scale(settings.OuterSize.Height)};
  creatingWindowSize = size;
  HWND window = CreateWindowExW(0, WindowClass, WideText(settings.Caption).c_str(),
                                WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, state.Scale(settings.Left),
                                state.Scale(settings.Top), size.cx, size.cy, nullptr, nullptr,
                                Instance(), nullptr);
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
  return std::make_unique<TWin32Window>(window, state, size, bigIcon, smallIcon);
}

std::unique_ptr<TGroupBox> TWin32Toolkit::CreateGroupBox(TContainer& parent,
                                                         const TGroupBoxSettings& settings) {
  HWND box = MakeChild(*state_, parent, L"BUTTON", WideText(settings.Caption),
                       BS_GROUPBOX | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, settings.Rect,
                       state_->Font(settings.Font));
  return std::make_unique<TWin32GroupBox>(box);
}

std::unique_ptr<TLabel> TWin32Toolkit::CreateLabel(TContainer& parent,
                                                   const TLabelSettings& settings) {
  HFONT font = state_->Font(settings.Font);
  HWND label =
      MakeChild(*state_, parent, L"STATIC", WideText(settings.Caption),
                SS_NOPREFIX | TextAlignment(settings.Alignment, SS_LEFT, SS_CENTER, SS_RIGHT), 0,
                settings.Rect, font);
  return std::make_unique<TWin32Label>(label, font, settings.AutoSize);
}

std::unique_ptr<TEntryField> TWin32Toolkit::CreateEntryField(TContainer& parent,
                                                             const TEntryFieldSettings& settings) {
  const DWORD style = WS_TABSTOP | ES_AUTOHSCROLL |
                      TextAlignment(settings.Alignment, ES_LEFT, ES_CENTER, ES_RIGHT) |
                      (settings.ReadOnly ? ES_READONLY : 0);
  HWND field = MakeChild(*state_, parent, L"EDIT", WideText(settings.Text), style, WS_EX_CLIENTEDGE,
                         settings.Rect, state_->Font(settings.Font));
  if (settings.MaxLength > 0)
    SendMessageW(field, EM_SETLIMITTEXT, static_cast<WPARAM>(settings.MaxLength), 0);
  return std::make_unique<TWin32EntryField>(field, settings.ReadOnly);
}

std::unique_ptr<TCheckBox> TWin32Toolkit::CreateCheckBox(TContainer& parent,
                                                         const TCheckBoxSettings& settings) {
  HWND box = MakeChild(*state_, parent, L"BUTTON", WideText(settings.Caption),
                       BS_AUTOCHECKBOX | WS_TABSTOP, 0, settings.Rect, state_->Font(settings.Font));
  auto control = std::make_unique<TWin32CheckBox>(box);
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
  // The height a combo box is created with is that of its open list: room
  // for every entry at once.
  const int count = static_cast<int>(settings.Items.size());
  SendMessageW(list, CB_SETMINVISIBLE, static_cast<WPARAM>(count), 0);
  const auto itemHeight = static_cast<int>(SendMessageW(list, CB_GETITEMHEIGHT, 0, 0));
  SetWindowPos(list, nullptr, 0, 0, state_->Scale(settings.Rect.Width),
               state_->Scale(settings.Rect.Height) + itemHeight * count + 2 * state_->Scale(2),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(settings.Selected), 0);
  return std::make_unique<TWin32DropDownList>(list);
}

std::unique_ptr<TPicture> TWin32Toolkit::CreatePicture(TContainer& parent,
                                                       const TPictureSettings& settings) {
  HWND picture = MakeChild(*state_, parent, PictureClass, L"", 0, 0, settings.Rect, nullptr);
  SetWindowLongPtrW(picture, GWLP_USERDATA,
                    reinterpret_cast<LONG_PTR>(state_->Bitmap(settings.BitmapResource)));
  return std::make_unique<TWin32Picture>(picture);
}

std::unique_ptr<TPushButton> TWin32Toolkit::CreatePushButton(TContainer& parent,
                                                             const TPushButtonSettings& settings) {
  HWND button =
      MakeChild(*state_, parent, L"BUTTON", WideText(settings.Caption), BS_PUSHBUTTON | WS_TABSTOP,
                0, settings.Rect, state_->Font(settings.Font));
  return std::make_unique<TWin32PushButton>(button);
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
  if (!(kind == fdSave ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog)))
    return std::nullopt;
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
                       settings.InitialFolder, {});
}

void TWin32Toolkit::ShowMessageBox(TWindow* owner, std::string_view text, std::string_view title) {
  MessageBoxW(owner ? Win32Handle(*owner) : nullptr, WideText(text).c_str(),
              WideText(title).c_str(), MB_OK);
}

namespace {

// The message box's buttons say "Да" and "Нет" on a system in any language:
// a hook renames them as the box is shown.
HHOOK questionHook = nullptr;

LRESULT CALLBACK RenameQuestionButtons(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    auto* box = reinterpret_cast<HWND>(wParam);
    SetDlgItemTextW(box, IDYES, L"Да");
    SetDlgItemTextW(box, IDNO, L"Нет");
    // Enter chooses "Да" also where the focus is on no button (wine's box
    // names IDOK as its default otherwise).
    SendMessageW(box, DM_SETDEFID, IDYES, 0);
    UnhookWindowsHookEx(questionHook);
    questionHook = nullptr;
    return 0;
  }
  return CallNextHookEx(questionHook, code, wParam, lParam);
}

}  // namespace

bool TWin32Toolkit::AskYesNo(TWindow& owner, std::string_view text, std::string_view title) {
  questionHook = SetWindowsHookExW(WH_CBT, &RenameQuestionButtons, nullptr, GetCurrentThreadId());
  const int answer =
      MessageBoxW(Win32Handle(owner), WideText(text).c_str(), WideText(title).c_str(),
                  MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1);
  if (questionHook) {
    UnhookWindowsHookEx(questionHook);
    questionHook = nullptr;
  }
  return answer == IDYES;
}

TSize TWin32Toolkit::PrimaryScreenSize() {
  return {MulDiv(GetSystemMetrics(SM_CXSCREEN), USER_DEFAULT_SCREEN_DPI, state_->Dpi),
          MulDiv(GetSystemMetrics(SM_CYSCREEN), USER_DEFAULT_SCREEN_DPI, state_->Dpi)};
}

bool TWin32Toolkit::PreTranslate(const MSG& message) {
  const TState& state = *state_;
  if (message.message != WM_KEYDOWN || message.wParam != VK_TAB || state.TabOrder.empty() ||
      !state.MainWindow ||
      (message.hwnd != state.MainWindow && !IsChild(state.MainWindow, message.hwnd)))
    return false;
  const bool backwards = GetKeyState(VK_SHIFT) < 0;
  const auto count = static_cast<int>(state.TabOrder.size());
  int at = -1;
  for (int i = 0; i < count; ++i)
    if (state.TabOrder[static_cast<std::size_t>(i)] == message.hwnd) at = i;
  for (int step = 1; step <= count; ++step) {
    const int next = at < 0 ? (backwards ? count - step : step - 1)
                            : ((at + (backwards ? -step : step)) % count + count) % count;
    HWND candidate = state.TabOrder[static_cast<std::size_t>(next)];
    // Labels, pictures and group boxes take no focus: they have no tab stop.
    const bool takesFocus = (GetWindowLongPtrW(candidate, GWL_STYLE) & WS_TABSTOP) != 0;
    if (takesFocus && IsWindowVisible(candidate) && IsWindowEnabled(candidate)) {
      SetFocus(candidate);
      // As in a dialog: a field reached by Tab has its whole text selected.
      wchar_t className[16]{};
      GetClassNameW(candidate, className, 16);
      if (lstrcmpiW(className, L"Edit") == 0) SendMessageW(candidate, EM_SETSEL, 0, -1);
      return true;
    }
  }
  return true;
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
