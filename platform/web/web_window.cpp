// The game's window in the page: its menu bar, the canvas and painting it from the frame
// buffer, one dirty rectangle at a time.
#include <algorithm>
#include <cstdio>
#include <string>

#include "base/shift_jis.h"
#include "platform/common/canvas_pixels.h"
#include "platform/web/web_page.h"
#include "platform/web/web_state.h"

namespace platform::web {

BackendState& State() {
  static BackendState state;
  return state;
}

namespace {

// Separate rectangles are painted separately (the clock in one corner and a card in the
// other are two small copies, not one of the whole table) up to this many; beyond, they
// are joined.
constexpr std::size_t kMostDirtyRectangles = 8;

// A JSON string of a Shift-JIS text: quotes, backslashes and control characters escaped.
std::string JsonString(std::string_view shiftJis) {
  std::string out = "\"";
  for (char c : ShiftJisToUtf8(shiftJis)) {
    if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c));
      out += escaped;
      continue;
    }
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string MenuJson(const WindowDescription& description) {
  std::string json = "[";
  for (std::size_t p = 0; p < description.popupCount; ++p) {
    const MenuPopup& popup = description.menu[p];
    json += (p ? ",{\"label\":" : "{\"label\":") + JsonString(popup.label) + ",\"items\":[";
    for (std::size_t i = 0; i < popup.itemCount; ++i) {
      json += (i ? ",{\"label\":" : "{\"label\":") + JsonString(popup.items[i].label) +
              ",\"id\":" + std::to_string(popup.items[i].commandId) + "}";
    }
    json += "]}";
  }
  return json + "]";
}

Rect Joined(const Rect& a, const Rect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

}  // namespace

void PaintDirty() {
  BackendState& s = State();
  if (s.dirty.empty()) return;
  const PixelView view = s.sink ? s.sink->FrameBuffer() : PixelView{};
  if (view.pixels) s.canvasPixels.resize(std::size_t(view.width) * std::size_t(view.height) * 4);
  for (const Rect& rect : s.dirty) {
    if (!view.pixels) break;
    CopyToCanvasPixels(view, rect, s.canvasPixels.data());
    tobimeku_page_paint(s.canvasPixels.data(), view.width, view.height, rect.left, rect.top,
                        rect.right, rect.bottom);
  }
  s.dirty.clear();
  // The first frame is on its way to the screen: the offline cache may follow now.
  if (view.pixels && !s.firstFrameDrawn) {
    s.firstFrameDrawn = true;
    tobimeku_page_first_frame_drawn();
  }
}

}  // namespace platform::web

namespace platform {

using web::State;

WindowHandle CreateMainWindow(EventSink& sink, const WindowDescription& description) {
  web::BackendState& s = State();
  s.sink = &sink;
  tobimeku_page_create_window(ShiftJisToUtf8(description.title).c_str(),
                              web::MenuJson(description).c_str());
  s.windowExists = true;
  for (std::size_t p = 0; p < description.popupCount; ++p)
    for (std::size_t i = 0; i < description.menu[p].itemCount; ++i)
      s.menuEnabled[description.menu[p].items[i].commandId] = true;
  sink.OnCreate(web::MainWindowTag());
  return web::MainWindowTag();
}

// A sink that goes away is forgotten (see platform.h).
EventSink::~EventSink() {
  web::BackendState& s = State();
  if (s.sink == this) s.sink = nullptr;
}

void DestroyWindow(WindowHandle window) {
  web::BackendState& s = State();
  if (window == web::TextFieldTag() && s.textFieldExists) {
    tobimeku_page_destroy_text_field();
    s.textFieldExists = false;
  } else if (window == web::MainWindowTag() && s.windowExists) {
    tobimeku_page_destroy_window();
    s.windowExists = false;
    s.textFieldExists = false;
    s.menuEnabled.clear();
    s.dirty.clear();
  }
}

bool SetClientSizeKeepingCentre(WindowHandle window, std::int32_t width, std::int32_t height) {
  web::BackendState& s = State();
  if (window != web::MainWindowTag() || !s.windowExists || width <= 0 || height <= 0) return false;
  // The page keeps the canvas centred: a new size stays centred by itself.
  tobimeku_page_set_client_size(width, height);
  s.clientSize = {width, height};
  return true;
}

void CentreOnDesktopAndShow(WindowHandle window) {
  if (window == web::MainWindowTag() && State().windowExists) tobimeku_page_show_window();
}

void Invalidate(WindowHandle window, const Rect& rect) {
  web::BackendState& s = State();
  if (window != web::MainWindowTag() || !s.windowExists) return;
  const Rect clipped{std::max(rect.left, 0), std::max(rect.top, 0),
                     std::min(rect.right, s.clientSize.cx), std::min(rect.bottom, s.clientSize.cy)};
  if (clipped.IsEmpty()) return;
  for (Rect& dirty : s.dirty) {
    if (dirty.left <= clipped.left && dirty.top <= clipped.top && dirty.right >= clipped.right &&
        dirty.bottom >= clipped.bottom)
      return;
  }
  if (s.dirty.size() < web::kMostDirtyRectangles) {
    s.dirty.push_back(clipped);
    return;
  }
  Rect all = clipped;
  for (const Rect& dirty : s.dirty) all = web::Joined(all, dirty);
  s.dirty.assign(1, all);
}

void InvalidateAll(WindowHandle window) {
  web::BackendState& s = State();
  if (window != web::MainWindowTag() || !s.windowExists) return;
  s.dirty.assign(1, Rect{0, 0, s.clientSize.cx, s.clientSize.cy});
}

void SetMenuItemEnabled(WindowHandle window, std::uint32_t commandId, bool enabled) {
  web::BackendState& s = State();
  auto item = s.menuEnabled.find(commandId);
  if (window != web::MainWindowTag() || item == s.menuEnabled.end()) return;
  item->second = enabled;
  tobimeku_page_set_menu_enabled(commandId, enabled ? 1 : 0);
}

}  // namespace platform
