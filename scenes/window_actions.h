// What the scenes and the window's own events do to the main window as a whole: size it
// for a scene, or close it after asking.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Gives the main window a client area of width × height around its centre. When it
// cannot, warns "クライアント領域調整に失敗しました", destroys the window and ends the
// loop with code 0, and returns false: the game cannot go on in a window of the wrong size.
bool SetClientSizeOrEnd(platform::WindowHandle window, std::int32_t width, std::int32_t height);

// Asks "終了しますか？"; on Yes destroys the main window and ends the loop with code 0.
// The close box, the quit menu item and the title's end button all come here.
void ConfirmClose(platform::WindowHandle window);
