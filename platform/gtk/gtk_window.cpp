// The main window: frame, menu bar, drawing area, painting and pointer events.
#include <gdk/gdkkeysyms.h>

#include <algorithm>
#include <string>

#include "base/shift_jis.h"
#include "platform/gtk/gtk_state.h"

namespace platform::gtk {

BackendState& State() {
  static BackendState state;
  return state;
}

void EnsureGtk() {
  static bool initialised = false;
  if (!initialised) {
    // Names the program to the desktop (window class, application id).
    g_set_prgname("tobimeku");
    gtk_init(nullptr, nullptr);
    initialised = true;
  }
}

namespace {

// Menu labels mark their mnemonic with "&"; GTK marks it with "_".
std::string MnemonicLabel(std::string_view shiftJis) {
  std::string label = ShiftJisToUtf8(shiftJis);
  std::replace(label.begin(), label.end(), '&', '_');
  return label;
}

void OnMenuActivate(GtkMenuItem*, gpointer commandId) {
  if (EventSink* sink = SinkForEvent()) sink->OnMenuCommand(GPOINTER_TO_UINT(commandId));
}

GtkWidget* BuildMenuBar(const WindowDescription& description, GtkAccelGroup*) {
  GtkWidget* bar = gtk_menu_bar_new();
  for (std::size_t p = 0; p < description.popupCount; ++p) {
    const MenuPopup& popup = description.menu[p];
    GtkWidget* top = gtk_menu_item_new_with_mnemonic(MnemonicLabel(popup.label).c_str());
    GtkWidget* menu = gtk_menu_new();
    for (std::size_t i = 0; i < popup.itemCount; ++i) {
      const MenuItem& item = popup.items[i];
      GtkWidget* entry = gtk_menu_item_new_with_mnemonic(MnemonicLabel(item.label).c_str());
      g_signal_connect(entry, "activate", G_CALLBACK(OnMenuActivate),
                       GUINT_TO_POINTER(item.commandId));
      gtk_menu_shell_append(GTK_MENU_SHELL(menu), entry);
      State().menuItems[item.commandId] = entry;
    }
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), menu);
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), top);
  }
  return bar;
}

// Copies the frame buffer's pixels inside `area` into the 32-bit cache cairo paints from.
void RefreshCache(const PixelView& view, const cairo_rectangle_int_t& area) {
  gtk::BackendState& s = State();
  if (!s.paintCache || cairo_image_surface_get_width(s.paintCache) != view.width ||
      cairo_image_surface_get_height(s.paintCache) != view.height) {
    if (s.paintCache) cairo_surface_destroy(s.paintCache);
    s.paintCache = cairo_image_surface_create(CAIRO_FORMAT_RGB24, view.width, view.height);
  }
  cairo_surface_flush(s.paintCache);
  unsigned char* cache = cairo_image_surface_get_data(s.paintCache);
  const int cacheStride = cairo_image_surface_get_stride(s.paintCache);
  const int left = std::max(0, area.x);
  const int top = std::max(0, area.y);
  const int right = std::min(view.width, area.x + area.width);
  const int bottom = std::min(view.height, area.y + area.height);
  for (int y = top; y < bottom; ++y) {
    const std::uint8_t* source = view.pixels + (view.height - 1 - y) * view.stride + left * 3;
    auto* target = reinterpret_cast<std::uint32_t*>(cache + y * cacheStride) + left;
    for (int x = left; x < right; ++x, source += 3) {
      *target++ = std::uint32_t(source[0]) | (std::uint32_t(source[1]) << 8) |
                  (std::uint32_t(source[2]) << 16);
    }
  }
  cairo_surface_mark_dirty_rectangle(s.paintCache, left, top, right - left, bottom - top);
}

// Paints the invalidated parts of the client area from the frame buffer, scaled by whole
// device pixels with nearest-neighbour sampling so the picture stays crisp on HiDPI.
gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer) {
  EventSink* sink = State().sink;  // painting is no event for the game
  PixelView view = sink ? sink->FrameBuffer() : PixelView{};
  if (!view.pixels) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    return TRUE;
  }
  cairo_rectangle_list_t* clips = cairo_copy_clip_rectangle_list(cr);
  if (clips->status == CAIRO_STATUS_SUCCESS) {
    for (int i = 0; i < clips->num_rectangles; ++i) {
      const cairo_rectangle_t& r = clips->rectangles[i];
      cairo_rectangle_int_t area{int(r.x), int(r.y), int(r.width + 1), int(r.height + 1)};
      RefreshCache(view, area);
    }
  } else {
    RefreshCache(view, cairo_rectangle_int_t{0, 0, view.width, view.height});
  }
  cairo_rectangle_list_destroy(clips);
  cairo_set_source_surface(cr, State().paintCache, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  return TRUE;
}

gboolean OnMotion(GtkWidget*, GdkEventMotion* event, gpointer) {
  if (EventSink* sink = SinkForEvent()) sink->OnMouseMove(int(event->x), int(event->y));
  return TRUE;
}

gboolean OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer) {
  EventSink* sink = SinkForEvent();
  // A double click arrives as a second press; the game sees presses only.
  if (sink && event->type == GDK_BUTTON_PRESS && event->button == 1)
    sink->OnLeftButtonDown(int(event->x), int(event->y));
  return TRUE;
}

gboolean OnButtonRelease(GtkWidget*, GdkEventButton* event, gpointer) {
  EventSink* sink = SinkForEvent();
  if (!sink) return TRUE;
  if (event->button == 1) sink->OnLeftButtonUp(int(event->x), int(event->y));
  if (event->button == 3) sink->OnRightButtonUp(int(event->x), int(event->y));
  return TRUE;
}

gboolean OnKeyEvent(GtkWidget*, GdkEventKey* event, gpointer) {
  // Keys go to the name field while it has the focus; otherwise the game sees them.
  if (State().textField && gtk_widget_has_focus(State().textField)) return FALSE;
  if (EventSink* sink = SinkForEvent()) sink->OnKey(event->keyval);
  return FALSE;
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer) {
  if (EventSink* sink = SinkForEvent()) sink->OnCloseRequested();
  return TRUE;  // the game decides; it destroys the window itself on Yes
}

// The presents scene starts on white, and so does the window: the X server fills a newly
// mapped window with its background before the first frame is drawn, which would otherwise
// show black for a moment. GTK 3 offers no other way to set that background.
void OnRealize(GtkWidget* widget, gpointer) {
  const GdkRGBA white{1.0, 1.0, 1.0, 1.0};
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gdk_window_set_background_rgba(gtk_widget_get_window(widget), &white);
  G_GNUC_END_IGNORE_DEPRECATIONS
}

void SetIcon(GtkWindow* window) {
  // The installed icon theme's, else the copy beside the artwork; a missing icon is no
  // reason to fail.
  if (gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), kApplicationId)) {
    gtk_window_set_icon_name(window, kApplicationId);
    return;
  }
  const std::string folder = State().installedArtwork.empty() ? "res" : State().installedArtwork;
  if (GdkPixbuf* icon = gdk_pixbuf_new_from_file((folder + "/tobimeku.png").c_str(), nullptr)) {
    gtk_window_set_icon(window, icon);
    g_object_unref(icon);
  }
}

}  // namespace
}  // namespace platform::gtk

namespace platform {

using namespace gtk;

WindowHandle CreateMainWindow(EventSink& sink, const WindowDescription& description) {
  gtk::EnsureGtk();
  gtk::BackendState& s = State();
  s.sink = &sink;
  s.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  if (!s.window) return nullptr;
  GtkWindow* window = GTK_WINDOW(s.window);
  gtk_window_set_title(window, ShiftJisToUtf8(description.title).c_str());
  gtk_window_set_resizable(window, FALSE);  // a fixed size: no maximise box
  if (s.application) gtk_window_set_application(window, s.application);
  SetIcon(window);

  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_box_pack_start(GTK_BOX(box), BuildMenuBar(description, nullptr), FALSE, FALSE, 0);

  GtkWidget* overlay = gtk_overlay_new();
  s.drawingArea = gtk_drawing_area_new();
  gtk_widget_set_size_request(s.drawingArea, 0, 0);
  gtk_widget_add_events(s.drawingArea,
                        GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
  g_signal_connect(s.drawingArea, "draw", G_CALLBACK(OnDraw), nullptr);
  g_signal_connect(s.drawingArea, "motion-notify-event", G_CALLBACK(OnMotion), nullptr);
  g_signal_connect(s.drawingArea, "button-press-event", G_CALLBACK(OnButtonPress), nullptr);
  g_signal_connect(s.drawingArea, "button-release-event", G_CALLBACK(OnButtonRelease), nullptr);
  gtk_container_add(GTK_CONTAINER(overlay), s.drawingArea);
  s.overlayFixed = gtk_fixed_new();
  gtk_overlay_add_overlay(GTK_OVERLAY(overlay), s.overlayFixed);
  gtk_overlay_set_overlay_pass_through(GTK_OVERLAY(overlay), s.overlayFixed, TRUE);
  gtk_box_pack_start(GTK_BOX(box), overlay, TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(s.window), box);

  g_signal_connect_after(s.window, "realize", G_CALLBACK(OnRealize), nullptr);
  g_signal_connect(s.window, "delete-event", G_CALLBACK(OnDelete), nullptr);
  g_signal_connect(s.window, "key-press-event", G_CALLBACK(OnKeyEvent), nullptr);
  g_signal_connect(s.window, "key-release-event", G_CALLBACK(OnKeyEvent), nullptr);
  gtk_widget_show_all(box);

  sink.OnCreate(gtk::MainWindowTag());
  return gtk::MainWindowTag();
}

// A sink that goes away is forgotten (see platform.h).
EventSink::~EventSink() {
  gtk::BackendState& s = State();
  if (s.sink == this) s.sink = nullptr;
}

void DestroyWindow(WindowHandle window) {
  gtk::BackendState& s = State();
  if (window == gtk::TextFieldTag() && s.textField) {
    gtk_widget_destroy(s.textField);
    s.textField = nullptr;
  } else if (window == gtk::MainWindowTag() && s.window) {
    gtk_widget_destroy(s.window);
    s.window = nullptr;
    s.drawingArea = nullptr;
    s.overlayFixed = nullptr;
    s.textField = nullptr;
    s.menuItems.clear();
  }
}

bool SetClientSizeKeepingCentre(WindowHandle window, std::int32_t width, std::int32_t height) {
  gtk::BackendState& s = State();
  if (window != gtk::MainWindowTag() || !s.window || width <= 0 || height <= 0) return false;
  int x = 0, y = 0, oldWidth = 0, oldHeight = 0;
  const bool shown = gtk_widget_get_visible(s.window);
  if (shown) {
    gtk_window_get_position(GTK_WINDOW(s.window), &x, &y);
    gtk_window_get_size(GTK_WINDOW(s.window), &oldWidth, &oldHeight);
  }
  gtk_widget_set_size_request(s.drawingArea, width, height);
  // Let the window shrink to its new natural size, then keep the old centre.
  gtk_window_resize(GTK_WINDOW(s.window), 1, 1);
  if (shown) {
    GtkRequisition natural{};
    gtk_widget_get_preferred_size(s.window, nullptr, &natural);
    gtk_window_move(GTK_WINDOW(s.window), x + (oldWidth - natural.width) / 2,
                    y + (oldHeight - natural.height) / 2);
  }
  return true;
}

void CentreOnDesktopAndShow(WindowHandle window) {
  gtk::BackendState& s = State();
  if (window != gtk::MainWindowTag() || !s.window) return;
  gtk_window_set_position(GTK_WINDOW(s.window), GTK_WIN_POS_CENTER);
  gtk_widget_show(s.window);
  gtk_window_set_position(GTK_WINDOW(s.window), GTK_WIN_POS_NONE);
}

void Invalidate(WindowHandle window, const Rect& rect) {
  gtk::BackendState& s = State();
  if (window != gtk::MainWindowTag() || !s.drawingArea || rect.IsEmpty()) return;
  gtk_widget_queue_draw_area(s.drawingArea, rect.left, rect.top, rect.Width(), rect.Height());
}

void InvalidateAll(WindowHandle window) {
  gtk::BackendState& s = State();
  if (window == gtk::MainWindowTag() && s.drawingArea) gtk_widget_queue_draw(s.drawingArea);
}

void SetMenuItemEnabled(WindowHandle window, std::uint32_t commandId, bool enabled) {
  gtk::BackendState& s = State();
  auto item = s.menuItems.find(commandId);
  if (window == gtk::MainWindowTag() && item != s.menuItems.end())
    gtk_widget_set_sensitive(item->second, enabled);
}

// GTK delivers touches here as emulated mouse presses: they keep the mouse's exact areas.
std::int32_t PointerReach() { return 0; }

}  // namespace platform
