// The main window: class, frame, menu, painting, pointer and keys, and its DPI scale.
#include <windowsx.h>

#include <algorithm>
#include <vector>

#include "platform/win32/resource_ids.h"
#include "platform/win32/win32_loop.h"
#include "platform/win32/win32_state.h"
#include "platform/win32/win32_text.h"

namespace platform::win32 {

BackendState& State() {
  static BackendState state;
  return state;
}

namespace {

// A fixed frame: caption, window menu and minimise box; no sizing border, no maximise box.
constexpr DWORD kWindowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

UINT DpiOf(HWND window) {
  const UINT dpi = window ? GetDpiForWindow(window) : 0;
  return dpi ? dpi : USER_DEFAULT_SCREEN_DPI;
}

RECT WorkAreaOf(HWND window) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY);
  if (!GetMonitorInfoW(monitor, &info)) SystemParametersInfoW(SPI_GETWORKAREA, 0, &info.rcWork, 0);
  return info.rcWork;
}

// The outer size of the window for a client area of width × height device pixels.
bool OuterSize(HWND window, int width, int height, SIZE& outer) {
  RECT rect{0, 0, width, height};
  if (!AdjustWindowRectExForDpi(&rect, kWindowStyle, TRUE, 0, DpiOf(window))) return false;
  outer = SIZE{rect.right - rect.left, rect.bottom - rect.top};
  return true;
}

// Whole device pixels per game pixel: the monitor's scale rounded to the nearest whole
// number, but never so large that the window outgrows the work area (the game's largest
// client area is 800 × 600). The picture stays crisp at any setting.
int WholeScaleFor(HWND window) {
  const UINT dpi = DpiOf(window);
  int scale = std::max(1, int((dpi + USER_DEFAULT_SCREEN_DPI / 2) / USER_DEFAULT_SCREEN_DPI));
  const RECT work = WorkAreaOf(window);
  SIZE outer{};
  while (scale > 1 && OuterSize(window, 800 * scale, 600 * scale, outer) &&
         (outer.cx > work.right - work.left || outer.cy > work.bottom - work.top)) {
    --scale;
  }
  return scale;
}

// Sets the outer size for the current game size and scale, keeping the frame's centre.
bool ApplyClientSize(HWND window) {
  BackendState& s = State();
  SIZE outer{};
  if (!OuterSize(window, s.gameSize.cx * s.scale, s.gameSize.cy * s.scale, outer)) return false;
  RECT old{};
  GetWindowRect(window, &old);
  const int x = old.left + ((old.right - old.left) - outer.cx) / 2;
  const int y = old.top + ((old.bottom - old.top) - outer.cy) / 2;
  return SetWindowPos(window, nullptr, x, y, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE) !=
         0;
}

// Menu labels mark their mnemonic with "&", as the system's menus do.
HMENU BuildMenu(const WindowDescription& description) {
  HMENU bar = CreateMenu();
  for (std::size_t p = 0; p < description.popupCount; ++p) {
    const MenuPopup& popup = description.menu[p];
    HMENU items = CreatePopupMenu();
    for (std::size_t i = 0; i < popup.itemCount; ++i) {
      const MenuItem& item = popup.items[i];
      AppendMenuW(items, MF_STRING, item.commandId, WideFromShiftJis(item.label).c_str());
    }
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(items),
                WideFromShiftJis(popup.label).c_str());
  }
  return bar;
}

void FillWhite(HDC dc, const RECT& rect) {
  if (rect.left < rect.right && rect.top < rect.bottom)
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

// Paints the invalidated part of the client area straight from the frame buffer: its
// bottom-up rows of blue-green-red bytes are a device-independent bitmap as they stand.
// Each game pixel becomes a whole square of device pixels; outside the picture, and
// before the first frame, the window is white.
void Paint(HWND window) {
  BackendState& s = State();
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  const PixelView view = s.sink ? s.sink->FrameBuffer() : PixelView{};
  const RECT& dirty = paint.rcPaint;
  if (!view.pixels) {
    FillWhite(dc, dirty);
    EndPaint(window, &paint);
    return;
  }
  const int scale = s.scale;
  // The game pixels that cover the dirty rectangle, inside the picture.
  const int left = std::max(0L, dirty.left / scale);
  const int top = std::max(0L, dirty.top / scale);
  const int right = std::min<int>(view.width, (dirty.right + scale - 1) / scale);
  const int bottom = std::min<int>(view.height, (dirty.bottom + scale - 1) / scale);
  if (left < right && top < bottom) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = view.width;
    info.bmiHeader.biHeight = view.height;  // positive: bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    SetStretchBltMode(dc, COLORONCOLOR);  // nearest neighbour: crisp whole pixels
    // A bottom-up bitmap's source rectangle is measured from its bottom row.
    StretchDIBits(dc, left * scale, top * scale, (right - left) * scale, (bottom - top) * scale,
                  left, view.height - bottom, right - left, bottom - top, view.pixels, &info,
                  DIB_RGB_COLORS, SRCCOPY);
  }
  FillWhite(dc, RECT{std::max<LONG>(dirty.left, view.width * scale), dirty.top, dirty.right,
                     dirty.bottom});
  FillWhite(dc, RECT{dirty.left, std::max<LONG>(dirty.top, view.height * scale),
                     std::min<LONG>(dirty.right, view.width * scale), dirty.bottom});
  EndPaint(window, &paint);
}

int GameX(LPARAM lParam) { return GET_X_LPARAM(lParam) / State().scale; }
int GameY(LPARAM lParam) { return GET_Y_LPARAM(lParam) / State().scale; }

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  BackendState& s = State();
  if (HandleLoopMessage(message)) return 0;
  switch (message) {
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // painting covers every pixel; erasing first would flicker
    case WM_CLOSE:
      // The game asks and destroys the window itself on Yes.
      if (EventSink* sink = SinkForEvent()) sink->OnCloseRequested();
      return 0;
    case WM_COMMAND:
      // Menu commands only; the name field's notifications are not the game's business.
      if (lParam == 0 && HIWORD(wParam) == 0) {
        if (EventSink* sink = SinkForEvent()) sink->OnMenuCommand(LOWORD(wParam));
      }
      return 0;
    case WM_MOUSEMOVE:
      if (EventSink* sink = SinkForEvent()) sink->OnMouseMove(GameX(lParam), GameY(lParam));
      return 0;
    case WM_LBUTTONDOWN:
      if (EventSink* sink = SinkForEvent()) sink->OnLeftButtonDown(GameX(lParam), GameY(lParam));
      return 0;
    case WM_LBUTTONUP:
      if (EventSink* sink = SinkForEvent()) sink->OnLeftButtonUp(GameX(lParam), GameY(lParam));
      return 0;
    case WM_RBUTTONUP:
      if (EventSink* sink = SinkForEvent()) sink->OnRightButtonUp(GameX(lParam), GameY(lParam));
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
      if (EventSink* sink = SinkForEvent()) sink->OnKey(static_cast<std::uint32_t>(wParam));
      break;
    case WM_DPICHANGED: {
      // Moved to a monitor of another scale: the same game picture at the new whole scale.
      s.scale = WholeScaleFor(window);
      ApplyClientSize(window);
      LayOutTextField();
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    }
    case WM_DESTROY:
      s.window = nullptr;
      s.textField = nullptr;
      s.menu = nullptr;
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

bool RegisterWindowClass(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = MainWindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kApplicationIcon));
  windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kApplicationIcon),
                                                      IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                      GetSystemMetrics(SM_CYSMICON), 0));
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszClassName = kWindowClass;
  return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace
}  // namespace platform::win32

namespace platform {

using namespace win32;

WindowHandle CreateMainWindow(EventSink& sink, const WindowDescription& description) {
  BackendState& s = State();
  HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!RegisterWindowClass(instance)) return nullptr;
  s.sink = &sink;
  s.menu = BuildMenu(description);
  s.window =
      CreateWindowExW(0, kWindowClass, WideFromShiftJis(description.title).c_str(), kWindowStyle,
                      CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, nullptr, s.menu, instance, nullptr);
  if (!s.window) {
    DestroyMenu(s.menu);
    s.menu = nullptr;
    s.sink = nullptr;
    return nullptr;
  }
  s.scale = WholeScaleFor(s.window);
  sink.OnCreate(MainWindowTag());
  return MainWindowTag();
}

void DestroyWindow(WindowHandle window) {
  BackendState& s = State();
  if (window == TextFieldTag() && s.textField) {
    ::DestroyWindow(s.textField);
    s.textField = nullptr;
  } else if (window == MainWindowTag() && s.window) {
    ::DestroyWindow(s.window);  // its children and its menu go with it
  }
}

bool SetClientSizeKeepingCentre(WindowHandle window, std::int32_t width, std::int32_t height) {
  BackendState& s = State();
  if (window != MainWindowTag() || !s.window || width <= 0 || height <= 0) return false;
  const TextSize old = s.gameSize;
  s.gameSize = TextSize{width, height};
  if (!ApplyClientSize(s.window)) {
    s.gameSize = old;
    return false;
  }
  return true;
}

void CentreOnDesktopAndShow(WindowHandle window) {
  BackendState& s = State();
  if (window != MainWindowTag() || !s.window) return;
  const RECT work = WorkAreaOf(s.window);
  RECT frame{};
  GetWindowRect(s.window, &frame);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  SetWindowPos(s.window, nullptr, work.left + ((work.right - work.left) - width) / 2,
               work.top + ((work.bottom - work.top) - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
  UpdateWindow(s.window);
}

TextSize ClientSize(WindowHandle window) {
  BackendState& s = State();
  if (window != MainWindowTag() || !s.window) return {};
  return s.gameSize;
}

void Invalidate(WindowHandle window, const Rect& rect) {
  BackendState& s = State();
  if (window != MainWindowTag() || !s.window || rect.IsEmpty()) return;
  const RECT device{rect.left * s.scale, rect.top * s.scale, rect.right * s.scale,
                    rect.bottom * s.scale};
  InvalidateRect(s.window, &device, FALSE);
}

void InvalidateAll(WindowHandle window) {
  BackendState& s = State();
  if (window == MainWindowTag() && s.window) InvalidateRect(s.window, nullptr, FALSE);
}

void SetMenuItemEnabled(WindowHandle window, std::uint32_t commandId, bool enabled) {
  BackendState& s = State();
  if (window != MainWindowTag() || !s.menu) return;
  EnableMenuItem(s.menu, commandId, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
  DrawMenuBar(s.window);
}

bool IsMenuItemEnabled(WindowHandle window, std::uint32_t commandId) {
  BackendState& s = State();
  if (window != MainWindowTag() || !s.menu) return false;
  const UINT state = GetMenuState(s.menu, commandId, MF_BYCOMMAND);
  return state != UINT(-1) && !(state & (MF_GRAYED | MF_DISABLED));
}

}  // namespace platform
