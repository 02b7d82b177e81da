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

RECT WorkAreaOf(HMONITOR monitor) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(monitor, &info)) SystemParametersInfoW(SPI_GETWORKAREA, 0, &info.rcWork, 0);
  return info.rcWork;
}

RECT WorkAreaOf(HWND window) {
  return WorkAreaOf(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY));
}

// The outer size of the window for a client area of width × height device pixels.
bool OuterSize(UINT dpi, int width, int height, SIZE& outer) {
  RECT rect{0, 0, width, height};
  if (!AdjustWindowRectExForDpi(&rect, kWindowStyle, TRUE, 0, dpi)) return false;
  outer = SIZE{rect.right - rect.left, rect.bottom - rect.top};
  return true;
}

// Whole device pixels per game pixel: the monitor's scale rounded to the nearest whole
// number, but never so large that the window outgrows the work area (the game's largest
// client area is 800 × 600). The picture stays crisp at any setting.
int WholeScaleFor(UINT dpi, const RECT& work) {
  int scale = std::max(1, int((dpi + USER_DEFAULT_SCREEN_DPI / 2) / USER_DEFAULT_SCREEN_DPI));
  SIZE outer{};
  while (scale > 1 && OuterSize(dpi, 800 * scale, 600 * scale, outer) &&
         (outer.cx > work.right - work.left || outer.cy > work.bottom - work.top)) {
    --scale;
  }
  return scale;
}

// A frame of `size` with the same centre as `around`.
RECT CentredOn(const RECT& around, SIZE size) {
  const LONG left = around.left + ((around.right - around.left) - size.cx) / 2;
  const LONG top = around.top + ((around.bottom - around.top) - size.cy) / 2;
  return RECT{left, top, left + size.cx, top + size.cy};
}

// Gives the window the outer size for the current game size and scale at `dpi`, centred
// on `around` (by default its own frame). A minimised window is only an icon: the size
// and place it comes back to are those of its placement, which gets the new size around
// its own centre instead, and the window stays minimised, taking the focus from no one.
bool ApplyClientSize(HWND window, UINT dpi, const RECT* around = nullptr) {
  BackendState& s = State();
  SIZE outer{};
  if (!OuterSize(dpi, s.gameSize.cx * s.scale, s.gameSize.cy * s.scale, outer)) return false;
  if (IsIconic(window)) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(window, &placement)) return false;
    placement.rcNormalPosition = CentredOn(placement.rcNormalPosition, outer);
    placement.showCmd = SW_SHOWMINNOACTIVE;
    return SetWindowPlacement(window, &placement) != 0;
  }
  RECT frame{};
  if (around) {
    frame = *around;
  } else if (!GetWindowRect(window, &frame)) {
    return false;
  }
  const RECT target = CentredOn(frame, outer);
  return SetWindowPos(window, nullptr, target.left, target.top, outer.cx, outer.cy,
                      SWP_NOZORDER | SWP_NOACTIVATE) != 0;
}

// How the window is first shown: as the program was started. The game's entry is a plain
// main (the C runtime's WinMain calls it), so the nCmdShow a WinMain would receive is read
// where the system keeps it for the program, its start-up information; a shortcut's "Run"
// setting arrives there. The window has a fixed size, so a maximised start shows it at
// that size rather than stretched over the screen with the picture in a corner; a hidden
// start would leave a game nobody can reach or start again, so it shows too.
int FirstShowCommand() {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  GetStartupInfoW(&startup);
  if (!(startup.dwFlags & STARTF_USESHOWWINDOW)) return SW_SHOWNORMAL;
  switch (startup.wShowWindow) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
      return startup.wShowWindow;
    case SW_FORCEMINIMIZE:  // meant for another program's window: the same as minimising
      return SW_MINIMIZE;
    default:  // normal, maximised, hidden or the default
      return SW_SHOWNORMAL;
  }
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
      // Moved to a monitor of another scale: the same game picture at the new whole scale,
      // in the place the system suggests. Staying around the old centre at a size the
      // system did not expect can leave the window mostly on the monitor it came from,
      // which then switches the scale back, and so on. The suggestion is sized for the
      // system's scale, not a whole one, so the frame is centred on it.
      const UINT dpi = HIWORD(wParam);
      const RECT suggested = *reinterpret_cast<const RECT*>(lParam);
      s.scale =
          WholeScaleFor(dpi, WorkAreaOf(MonitorFromRect(&suggested, MONITOR_DEFAULTTONEAREST)));
      ApplyClientSize(window, dpi, &suggested);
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
  s.scale = WholeScaleFor(DpiOf(s.window), WorkAreaOf(s.window));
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
  if (!ApplyClientSize(s.window, DpiOf(s.window))) {
    s.gameSize = old;
    return false;
  }
  return true;
}

void CentreOnDesktopAndShow(WindowHandle window) {
  BackendState& s = State();
  if (window != MainWindowTag() || !s.window) return;
  if (IsIconic(s.window)) ShowWindow(s.window, SW_RESTORE);
  const RECT work = WorkAreaOf(s.window);
  RECT frame{};
  GetWindowRect(s.window, &frame);
  const RECT centred = CentredOn(work, SIZE{frame.right - frame.left, frame.bottom - frame.top});
  SetWindowPos(s.window, nullptr, centred.left, centred.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (s.shownBefore) {
    ShowWindow(s.window, SW_SHOWNORMAL);
  } else {
    s.shownBefore = true;
    ShowWindow(s.window, FirstShowCommand());
    // The system's own rule for a program's first show may still put the starter's
    // request (maximised, hidden) in place of ours; a second show is as asked.
    if (IsZoomed(s.window) || !IsWindowVisible(s.window)) ShowWindow(s.window, SW_SHOWNORMAL);
  }
  UpdateWindow(s.window);
}

// A sink that goes away is forgotten: the window can outlive it (start-up ended with the
// window up, and the program's end still shows a box), and asks it nothing more.
EventSink::~EventSink() {
  BackendState& s = State();
  if (s.sink == this) s.sink = nullptr;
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

// Windows delivers touches here as mouse messages: they keep the mouse's exact areas.
std::int32_t PointerReach() { return 0; }

}  // namespace platform
