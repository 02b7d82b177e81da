#include "platform/gtk/gtk_message_dialog.h"

#include <algorithm>

namespace platform::gtk {
namespace {

// A box grows to fit its longest line up to this share of the screen's width; only a line
// longer than that wraps.
constexpr int kWidestSharePercent = 75;
constexpr int kSpacing = 12;

// The themed icons every desktop icon theme carries in colour at dialog size.
const char* IconName(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Warning:
      return "dialog-warning";
    case MessageIcon::Question:
      return "dialog-question";
    case MessageIcon::Information:
      return "dialog-information";
  }
  return "dialog-information";
}

int ScreenWidth(GtkWidget* widget) {
  GdkDisplay* display = gtk_widget_get_display(widget);
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (!monitor && gdk_display_get_n_monitors(display) > 0)
    monitor = gdk_display_get_monitor(display, 0);
  if (!monitor) return 1024;
  GdkRectangle area{};
  gdk_monitor_get_workarea(monitor, &area);
  return area.width;
}

// Widest line of the label's text in its own font, in pixels.
int NaturalTextWidth(GtkWidget* label, const std::string& text) {
  PangoLayout* layout = gtk_widget_create_pango_layout(label, text.c_str());
  int width = 0;
  pango_layout_get_pixel_size(layout, &width, nullptr);
  g_object_unref(layout);
  return width;
}

}  // namespace

GtkWidget* NewMessageDialog(GtkWindow* parent, const std::string& text, MessageIcon icon) {
  GtkWidget* dialog = gtk_dialog_new();
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
  gtk_window_set_skip_taskbar_hint(GTK_WINDOW(dialog), parent != nullptr);
  if (parent) {
    gtk_window_set_transient_for(GTK_WINDOW(dialog), parent);
    gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER_ON_PARENT);
  } else {
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  }

  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, kSpacing);
  gtk_container_set_border_width(GTK_CONTAINER(row), kSpacing);
  GtkWidget* image = gtk_image_new_from_icon_name(IconName(icon), GTK_ICON_SIZE_DIALOG);
  gtk_widget_set_valign(image, GTK_ALIGN_START);
  gtk_box_pack_start(GTK_BOX(row), image, FALSE, FALSE, 0);

  // A label breaks lines only at the text's own newlines unless told to wrap; Japanese has
  // no spaces, so a wrapping label would cut a sentence anywhere.
  GtkWidget* label = gtk_label_new(text.c_str());
  gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
  gtk_label_set_yalign(GTK_LABEL(label), 0.0f);
  gtk_box_pack_start(GTK_BOX(row), label, TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), row, TRUE, TRUE, 0);

  const int widest = std::max(200, ScreenWidth(dialog) * kWidestSharePercent / 100);
  if (NaturalTextWidth(label, text) > widest) {
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_line_wrap_mode(GTK_LABEL(label), PANGO_WRAP_WORD_CHAR);
    gtk_widget_set_size_request(label, widest, -1);
  }
  gtk_widget_show_all(row);
  return dialog;
}

}  // namespace platform::gtk
