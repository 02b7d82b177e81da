// State of the browser backend, shared by its files and private to them.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/platform.h"

namespace platform::web {

struct BackendState {
  EventSink* sink = nullptr;
  bool windowExists = false;
  bool textFieldExists = false;
  TextSize clientSize{};
  std::map<std::uint32_t, bool> menuEnabled;
  std::vector<Rect> dirty;  // parts of the canvas to repaint before the page next runs
  std::vector<std::uint8_t> canvasPixels;  // the picture as the canvas takes it
  std::int32_t pointerReach = 0;           // of the pointer events now delivered
  int modalDepth = 0;                      // message boxes open; no idle pass meanwhile
  bool quitting = false;
  bool firstFrameDrawn = false;  // the offline cache starts after the first frame
  int exitCode = 0;
};

BackendState& State();

// The tags the core holds for the two windows.
inline WindowHandle MainWindowTag() { return reinterpret_cast<WindowTag*>(1); }
inline WindowHandle TextFieldTag() { return reinterpret_cast<WindowTag*>(2); }

// Copies the dirty parts of the frame buffer onto the canvas (web_window.cpp).
void PaintDirty();
// Fires the timers that are due (web_loop.cpp); returns whether any fired.
bool FireDueTimers();
// Milliseconds until the next timer is due; negative when none runs.
int MillisecondsToNextTimer();

}  // namespace platform::web
