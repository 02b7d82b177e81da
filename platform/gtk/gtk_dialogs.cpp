// Modal message boxes and the name-entry text field.
#include <cstring>
#include <string>

#include "base/shift_jis.h"
#include "platform/gtk/gtk_message_dialog.h"
#include "platform/gtk/gtk_state.h"

namespace platform {

MessageAnswer ShowMessageBox(WindowHandle owner, std::string_view text, std::string_view caption,
                             MessageIcon icon, MessageButtons buttons) {
  gtk::EnsureGtk();
  gtk::BackendState& s = gtk::State();
  // A hidden owner (the start-up error comes before the window is shown) cannot place the
  // box: it then stands alone in the middle of the screen.
  GtkWindow* parent =
      (owner == gtk::MainWindowTag() && s.window && gtk_widget_get_visible(s.window))
          ? GTK_WINDOW(s.window)
          : nullptr;
  GtkWidget* dialog = gtk::NewMessageDialog(parent, ShiftJisToUtf8(text), icon);
  // The game speaks Japanese whatever the desktop's language: its buttons do too.
  if (buttons == MessageButtons::YesNo) {
    gtk_dialog_add_buttons(GTK_DIALOG(dialog), "はい(_Y)", GTK_RESPONSE_YES, "いいえ(_N)",
                           GTK_RESPONSE_NO, nullptr);
  } else {
    gtk_dialog_add_button(GTK_DIALOG(dialog), "OK", GTK_RESPONSE_OK);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  }
  gtk_window_set_title(GTK_WINDOW(dialog), ShiftJisToUtf8(caption).c_str());

  // While the box is open the scenes do not run; timers go on ticking.
  ++s.modalDepth;
  gint response = gtk_dialog_run(GTK_DIALOG(dialog));
  --s.modalDepth;
  gtk::ReschedulePass();
  gtk_widget_destroy(dialog);

  if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
  return response == GTK_RESPONSE_YES ? MessageAnswer::Yes : MessageAnswer::No;
}

namespace {

// Whether `text` fits the field's text area in the field's own font. The cursor after the
// last character needs a pixel too: text that touches the edge would scroll.
bool FitsInField(GtkEntry* entry, const std::string& text) {
  GdkRectangle area{};
  gtk_entry_get_text_area(entry, &area);
  if (area.width <= 1) return true;  // not laid out yet: nothing to measure against
  PangoLayout* layout = gtk_widget_create_pango_layout(GTK_WIDGET(entry), text.c_str());
  int width = 0;
  pango_layout_get_pixel_size(layout, &width, nullptr);
  g_object_unref(layout);
  return width < area.width;
}

// The field never scrolls sideways, so what is typed or pasted goes in only as far as it
// fits; the rest is refused. An input method's composition is shown while it lasts and
// comes through here only when it is committed.
void OnInsertText(GtkEditable* editable, const gchar* text, gint length, gint* position, gpointer) {
  GtkEntry* entry = GTK_ENTRY(editable);
  const std::string current = gtk_entry_get_text(entry);
  const std::size_t at =
      std::size_t(g_utf8_offset_to_pointer(current.c_str(), *position) - current.c_str());
  const std::string_view inserted(text, length < 0 ? std::strlen(text) : std::size_t(length));
  std::size_t keep = inserted.size();
  while (keep > 0) {
    std::string candidate = current.substr(0, at);
    candidate.append(inserted.substr(0, keep));
    candidate.append(current.substr(at));
    if (FitsInField(entry, candidate)) break;
    const gchar* previous = g_utf8_find_prev_char(inserted.data(), inserted.data() + keep);
    keep = previous ? std::size_t(previous - inserted.data()) : 0;
  }
  if (keep == inserted.size()) return;
  g_signal_stop_emission_by_name(editable, "insert-text");
  if (keep == 0) {
    gtk_widget_error_bell(GTK_WIDGET(entry));
    return;
  }
  g_signal_handlers_block_by_func(editable, reinterpret_cast<gpointer>(OnInsertText), nullptr);
  gtk_editable_insert_text(editable, inserted.data(), gint(keep), position);
  g_signal_handlers_unblock_by_func(editable, reinterpret_cast<gpointer>(OnInsertText), nullptr);
}

}  // namespace

WindowHandle CreateTextField(WindowHandle parent, const Rect& rect, std::string_view text) {
  gtk::BackendState& s = gtk::State();
  if (parent != gtk::MainWindowTag() || !s.overlayFixed) return nullptr;
  if (s.textField) gtk_widget_destroy(s.textField);
  GtkWidget* entry = gtk_entry_new();
  gtk_entry_set_has_frame(GTK_ENTRY(entry), FALSE);
  gtk_entry_set_text(GTK_ENTRY(entry), ShiftJisToUtf8(text).c_str());
  gtk_widget_set_size_request(entry, rect.Width(), rect.Height());
  // A plain white field in the game's own small gothic, like the picture around it. It has
  // no frame at all: the theme's focus ring (an inset shadow) would draw one while the
  // player types.
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(
      css,
      "entry { min-height: 0; padding: 0 2px; font-family: IPAGothic, monospace; "
      "font-size: 12px; background: white; color: black; border: none; "
      "box-shadow: none; outline: none; }",
      -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(entry), GTK_STYLE_PROVIDER(css),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);
  g_signal_connect(entry, "insert-text", G_CALLBACK(OnInsertText), nullptr);
  gtk_fixed_put(GTK_FIXED(s.overlayFixed), entry, rect.left, rect.top);
  gtk_widget_show(entry);
  s.textField = entry;
  return gtk::TextFieldTag();
}

std::string TextFieldText(WindowHandle field) {
  gtk::BackendState& s = gtk::State();
  if (field != gtk::TextFieldTag() || !s.textField) return {};
  return gtk_entry_get_text(GTK_ENTRY(s.textField));
}

}  // namespace platform
