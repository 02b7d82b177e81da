// State of the Win32 backend, shared by its files and private to them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace platform::win32 {

// The main window's class: a later start of the game finds the running one by it.
constexpr wchar_t kWindowClass[] = L"pelmova.";

// The menu command ids the game uses stay below this; the name field's control id.
constexpr int kTextFieldControlId = 1000;

struct BackendState {
  EventSink* sink = nullptr;
  HWND window = nullptr;
  HWND textField = nullptr;
  HFONT textFieldFont = nullptr;
  HMENU menu = nullptr;
  TextSize gameSize{};       // the client area in game pixels
  int scale = 1;             // device pixels per game pixel, whole
  int modalDepth = 0;        // message boxes open; no idle pass meanwhile
  bool shownBefore = false;  // the first show follows how the program was started
  bool loopRunning = false;  // RunMessageLoop is running: a quit message ends it
  bool quitting = false;     // Quit was called
  int exitCode = 0;
};

BackendState& State();

// The idle pass's schedule (win32_loop.cpp): every event delivered to the sink and every
// timer tick re-arms the pass. SinkForEvent is how the window procedure reaches the sink,
// so that no event forgets it; painting is no event for the game.
void NoteActivity();
EventSink* SinkForEvent();

// The tags the core holds for the two windows.
inline WindowHandle MainWindowTag() { return reinterpret_cast<WindowTag*>(1); }
inline WindowHandle TextFieldTag() { return reinterpret_cast<WindowTag*>(2); }

// Places the name field and sizes its font for the current scale.
void LayOutTextField();
// The rectangle the name field covers, in game pixels (kept for rescaling).
Rect& TextFieldGameRect();

}  // namespace platform::win32
