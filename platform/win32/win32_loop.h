// The loop's side of the main window: the message that carries timer ticks.
#pragma once

#include <windows.h>

namespace platform::win32 {

// True for the loop's own message (due ticks), which it has then handled.
bool HandleLoopMessage(UINT message);

}  // namespace platform::win32
