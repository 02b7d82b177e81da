// The body of a message box: the icon its kind names and the text, laid out the way a
// player reads a system message box (lines break where the text breaks them).
#pragma once

#include <gtk/gtk.h>

#include <string>

#include "platform/platform.h"

namespace platform::gtk {

// A modal dialog holding the icon and the UTF-8 text, with no buttons yet. With a parent
// it is centred on it; without one, on the screen.
GtkWidget* NewMessageDialog(GtkWindow* parent, const std::string& text, MessageIcon icon);

}  // namespace platform::gtk
