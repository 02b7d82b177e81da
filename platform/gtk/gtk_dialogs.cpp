// Modal message boxes and the name-entry text field.
#include "gfx/shift_jis.h"
#include "platform/gtk/gtk_state.h"

namespace platform {

MessageAnswer ShowMessageBox(WindowHandle owner, std::string_view text, std::string_view caption,
                             MessageIcon icon, MessageButtons buttons) {
  gtk::EnsureGtk();
  gtk::BackendState& s = gtk::State();
  GtkWindow* parent =
      (owner == gtk::MainWindowTag() && s.window) ? GTK_WINDOW(s.window) : nullptr;
  GtkMessageType type = icon == MessageIcon::Warning    ? GTK_MESSAGE_WARNING
                        : icon == MessageIcon::Question ? GTK_MESSAGE_QUESTION
                                                        : GTK_MESSAGE_INFO;
  GtkWidget* dialog = gtk_message_dialog_new(
      parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), type,
      GTK_BUTTONS_NONE, "%s", ShiftJisToUtf8(text).c_str());
  // The game speaks Japanese whatever the desktop's language: its buttons do too.
  if (buttons == MessageButtons::YesNo) {
    gtk_dialog_add_buttons(GTK_DIALOG(dialog), "はい(_Y)", GTK_RESPONSE_YES, "いいえ(_N)",
                           GTK_RESPONSE_NO, nullptr);
  } else {
    gtk_dialog_add_button(GTK_DIALOG(dialog), "OK", GTK_RESPONSE_OK);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  }
  gtk_window_set_title(GTK_WINDOW(dialog), ShiftJisToUtf8(caption).c_str());
  if (!parent) gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);

  // While the box is open the scenes do not run; timers go on ticking.
  ++s.modalDepth;
  gint response = gtk_dialog_run(GTK_DIALOG(dialog));
  --s.modalDepth;
  gtk::ReschedulePass();
  gtk_widget_destroy(dialog);

  if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
  return response == GTK_RESPONSE_YES ? MessageAnswer::Yes : MessageAnswer::No;
}

WindowHandle CreateTextField(WindowHandle parent, const Rect& rect, std::string_view text) {
  gtk::BackendState& s = gtk::State();
  if (parent != gtk::MainWindowTag() || !s.overlayFixed) return nullptr;
  if (s.textField) gtk_widget_destroy(s.textField);
  GtkWidget* entry = gtk_entry_new();
  gtk_entry_set_has_frame(GTK_ENTRY(entry), FALSE);
  gtk_entry_set_text(GTK_ENTRY(entry), ShiftJisToUtf8(text).c_str());
  gtk_widget_set_size_request(entry, rect.Width(), rect.Height());
  // A plain white field in the game's own small gothic, like the picture around it.
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(
      css, "entry { min-height: 0; padding: 0 2px; font-family: IPAGothic, monospace; "
           "font-size: 12px; background: white; color: black; border: none; }",
      -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(entry), GTK_STYLE_PROVIDER(css),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);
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
