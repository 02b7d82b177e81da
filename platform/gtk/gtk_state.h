// State of the GTK backend, shared by its files and private to them.
#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <map>
#include <string>

#include "platform/platform.h"

namespace platform::gtk {

struct BackendState {
  EventSink* sink = nullptr;
  GtkWidget* window = nullptr;
  GtkWidget* drawingArea = nullptr;
  GtkWidget* overlayFixed = nullptr;  // holds the name-entry field over the picture
  GtkWidget* textField = nullptr;
  std::map<std::uint32_t, GtkWidget*> menuItems;
  cairo_surface_t* paintCache = nullptr;  // the frame buffer as 32-bit pixels for cairo
  int modalDepth = 0;                     // message boxes open; no idle pass meanwhile
  bool quitting = false;
  int exitCode = 0;
  GMainLoop* loop = nullptr;
  GtkApplication* application = nullptr;  // one running game per player; null when unchecked
  std::string installedArtwork;           // where an installed game's artwork (and icon) is
};

// The desktop's name for the game: application id, icon and desktop entry.
inline constexpr char kApplicationId[] = "io.github.tobimeku.Tobimeku";

BackendState& State();

// The idle pass's schedule (gtk_loop.cpp). Every event delivered to the sink and every
// timer tick re-arms the pass; SinkForEvent is how the window's handlers reach the sink
// so that none forgets it.
void NoteActivity();
EventSink* SinkForEvent();
// Sets when the pass source next wakes, from the schedule; none while a message box is
// open, so the box's end must call it.
void ReschedulePass();
// Initialises GTK once, the first time any part of the backend needs it.
void EnsureGtk();

// The tags the core holds for the two windows.
inline WindowHandle MainWindowTag() { return reinterpret_cast<WindowTag*>(1); }
inline WindowHandle TextFieldTag() { return reinterpret_cast<WindowTag*>(2); }

}  // namespace platform::gtk
